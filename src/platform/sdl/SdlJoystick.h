#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "platform/dinput/BasicDevice.h"

namespace varnel::dinput {

// A game controller, one SDL joystick. SDL hands out the same joystick
// object to every opener (the replay's pad injector included) and counts the
// openings, so closing ours leaves theirs open. The device holds the joystick
// subsystem itself, so that its joystick stays valid even if the interface
// is released first.
//
// A button pressed since the last read reads as down even if it was let go
// again before the read, so a quick tap between two ticks is not lost.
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
  // Notes the presses of this joystick's buttons as SDL reports them.
  static int WatchButtons(void* self, SDL_Event* event);

  SDL_Joystick* joystick_;
  const bool& windowActive_;
  SDL_JoystickID id_;
  bool watching_ = false;
  std::atomic<uint32_t> pressed_{0};  // buttons 0..31 pressed since the last read
};

}  // namespace varnel::dinput
