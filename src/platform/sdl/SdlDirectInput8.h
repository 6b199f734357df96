#pragma once

#include <memory>

#include "platform/KeyboardState.h"
#include "platform/dinput/DirectInput8.h"

namespace varnel::dinput {

// The DirectInput interface over SDL: the system keyboard and mouse, and
// SDL's joysticks as game controllers, a pad with a haptic device counting
// as force feedback. It holds SDL's joystick subsystem (and the haptic one,
// when the machine has it) for as long as it lives; the caller has taken
// both before creating it.
class SdlDirectInput8 : public DirectInput8 {
 public:
  SdlDirectInput8(const platform::KeyboardState& keys, const bool& windowActive, bool haptic);
  ~SdlDirectInput8() override;

  HResult CreateDevice(const Guid& guid, std::unique_ptr<Device>& device) override;
  HResult EnumDevices(uint32_t devClass, const EnumCallback& callback, uint32_t flags) override;
  HResult Release() override;

 private:
  const platform::KeyboardState& keys_;
  const bool& windowActive_;
  bool haptic_;
  bool released_ = false;
};

}  // namespace varnel::dinput
