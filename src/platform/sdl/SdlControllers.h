#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/ControllerBackend.h"

namespace varnel::sdl {

// Game pads through SDL's game controller API: pads SDL knows (its built-in
// mappings, the player's gamecontrollerdb.txt, SDL_GAMECONTROLLERCONFIG) are
// read on the common layout; any other pad is opened as a raw joystick.
// Pads are opened as they appear and closed as they go, at each Refresh.
class SdlControllers : public platform::ControllerBackend {
 public:
  // mappingsFile: an extra mappings file, read if it exists.
  explicit SdlControllers(const std::string& mappingsFile);
  ~SdlControllers() override;
  SdlControllers(const SdlControllers&) = delete;
  SdlControllers& operator=(const SdlControllers&) = delete;

  void Refresh() override;
  int Count() const override { return static_cast<int>(pads_.size()); }
  std::string Name(int pad) const override;
  bool Mapped(int pad) const override;
  bool Held(int pad, const platform::PadControl& control) const override;
  std::optional<platform::PadControl> AnyHeld(int pad) const override;

 private:
  struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;  // null for a raw joystick
    SDL_Joystick* joystick = nullptr;
    std::string name;
  };
  static void Close(Pad& pad);
  const Pad* At(int pad) const;

  bool ready_ = false;
  std::vector<Pad> pads_;
  Pad parked_;  // the harness's pad while unplugged (UnpluggedPad)
};

}  // namespace varnel::sdl
