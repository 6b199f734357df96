#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/dinput/Device.h"
#include "platform/dinput/Result.h"
#include "platform/dinput/Types.h"

namespace varnel::dinput {

// The DirectInput interface: makes devices and lists the attached ones.
class DirectInput8 {
 public:
  // The enumeration callback answers true to go on, false to stop.
  using EnumCallback = std::function<bool(const DeviceInstance&)>;

  virtual ~DirectInput8() = default;

  virtual HResult CreateDevice(const Guid& guid, std::unique_ptr<Device>& device) = 0;
  // Calls back once per device of the class that passes the filter flags. An
  // exception thrown by the callback ends the enumeration and reaches the
  // caller of EnumDevices.
  virtual HResult EnumDevices(uint32_t devClass, const EnumCallback& callback, uint32_t flags) = 0;
  virtual HResult Release() = 0;
};

}  // namespace varnel::dinput
