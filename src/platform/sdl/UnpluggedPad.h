#pragma once

#include <SDL.h>

namespace varnel::sdl {

// The harness's pad ("pad attach" and "pad detach" in a replay script) is
// one SDL virtual joystick, attached the first time and then kept: SDL
// gives back neither the memory nor the time of a virtual attach (each one
// made every later pad call slower), so a long soak grew and slowed. A
// detach unplugs it only as the game sees it: the SDL backends skip the
// unplugged pad as though SDL no longer had it, and the harness sends the
// events a real unplugging sends (SdlEvents).
class UnpluggedPad {
 public:
  static bool Is(SDL_JoystickID id) { return id >= 0 && id == unplugged_; }
  static bool IsIndex(int deviceIndex) { return Is(SDL_JoystickGetDeviceInstanceID(deviceIndex)); }
  static void Set(SDL_JoystickID id) { unplugged_ = id; }

 private:
  static inline SDL_JoystickID unplugged_ = -1;
};

}  // namespace varnel::sdl
