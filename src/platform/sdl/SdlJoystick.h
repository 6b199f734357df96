#pragma once

#include <SDL.h>

#include "platform/dinput/BasicDevice.h"

namespace varnel::dinput {

// A game controller, one SDL joystick. SDL hands out the same joystick
// object to every opener (the replay's pad injector included) and counts the
// openings, so closing ours leaves theirs open. The device holds the joystick
// subsystem itself, so that its joystick stays valid even if the interface
// is released first.
class SdlJoystick : public BasicDevice {
 public:
  SdlJoystick(SDL_Joystick* joystick, const bool& windowActive);
  ~SdlJoystick() override;

 protected:
  bool WindowActive() const override { return windowActive_; }
  bool Attached() const override;
  int AxisCount() const override;
  // Applies what the driver has gathered since the last update (for a
  // virtual pad: the values its owner set).
  void Refresh() override;
  void ReadJoystick(DIJOYSTATE& joy) override;
  void Close() override;

 private:
  SDL_Joystick* joystick_;
  const bool& windowActive_;
};

}  // namespace varnel::dinput
