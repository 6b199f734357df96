/*
 * Presents one SDL joystick as an input device along two paths. A read polls axes, hats and
 * buttons as they are now, while an event watch gathers button presses into an atomic bit mask
 * between reads. ReadJoystick merges the two and empties the mask. The watch carries a raw pointer
 * to the device, so it must be removed before the device goes.
 */
#include "platform/sdl/SdlJoystick.h"

#include <algorithm>

#include "platform/sdl/UnpluggedPad.h"

namespace varnel::dinput {
namespace {

// Point-of-view value of an SDL hat, in hundredths of a degree clockwise
// from up.
uint32_t HatToPov(uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      return kPovCentred;
  }
}

}  // namespace

SdlJoystick::SdlJoystick(SDL_Joystick* joystick, const bool& windowActive)
    : BasicDevice(DataFormat::Joystick),
      joystick_(joystick),
      windowActive_(windowActive),
      id_(SDL_JoystickInstanceID(joystick)) {
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  SDL_AddEventWatch(&SdlJoystick::WatchButtons, this);
  watching_ = true;
}

SdlJoystick::~SdlJoystick() {
  // Done here because a virtual call from the base's destructor would no longer reach this class's
  // Close.
  if (!Released()) Release();
  if (watching_) SDL_DelEventWatch(&SdlJoystick::WatchButtons, this);
}

int SdlJoystick::WatchButtons(void* self, SDL_Event* event) {
  auto* pad = static_cast<SdlJoystick*>(self);
  // The watch sees the events of other joysticks too, hence the id check; the bound keeps the
  // shift within 32 bits.
  if (event->type == SDL_JOYBUTTONDOWN && event->jbutton.which == pad->id_ && event->jbutton.button < 32)
    pad->pressed_.fetch_or(uint32_t{1} << event->jbutton.button);
  return 0;
}

// --- What the joystick knows ------------------------------------------------------

bool SdlJoystick::Attached() const {
  return SDL_JoystickGetAttached(joystick_) == SDL_TRUE && !sdl::UnpluggedPad::Is(id_);
}

int SdlJoystick::AxisCount() const {
  return std::min(8, SDL_JoystickNumAxes(joystick_));
}

void SdlJoystick::Refresh() {
  SDL_JoystickUpdate();
}

void SdlJoystick::ReadJoystick(DIJOYSTATE& joy) {
  for (int i = 0; i < AxisCount(); ++i) joy.axes[i] = SDL_JoystickGetAxis(joystick_, i);
  const int hats = std::min(4, SDL_JoystickNumHats(joystick_));
  for (int i = 0; i < hats; ++i) joy.pov[i] = HatToPov(SDL_JoystickGetHat(joystick_, i));
  const int buttons = std::min(32, SDL_JoystickNumButtons(joystick_));
  // Taking and clearing in one step leaves a press that arrives meanwhile for the next read. A tap
  // of button 3 gives 8 here, and 8 >> 3 & 1 reads as down once.
  const uint32_t pressed = pressed_.exchange(0);
  for (int i = 0; i < buttons; ++i)
    joy.buttons[i] = SDL_JoystickGetButton(joystick_, i) || (pressed >> i & 1) ? kButtonDown : 0;
}

void SdlJoystick::Close() {
  if (watching_) SDL_DelEventWatch(&SdlJoystick::WatchButtons, this);
  watching_ = false;
  SDL_JoystickClose(joystick_);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace varnel::dinput
