#pragma once

#include <cstdint>

#include "platform/dinput/Result.h"
#include "platform/dinput/Types.h"

namespace varnel::dinput {

// One input device opened through a DirectInput8 interface: the keyboard,
// the mouse or a game controller. Release gives the device back to the
// system; the object itself is freed by its owner afterwards (a device freed
// without Release is released then).
class Device {
 public:
  virtual ~Device() = default;

  // Setup before the first read.
  virtual HResult SetDataFormat(DataFormat format) = 0;
  virtual HResult SetCooperativeLevel(uint32_t flags) = 0;
  virtual HResult SetProperty(const RangeProperty& range) = 0;

  // Access and reading.
  virtual HResult Acquire() = 0;
  virtual HResult Unacquire() = 0;
  virtual HResult Poll() = 0;
  virtual HResult GetDeviceState(uint32_t size, void* data) = 0;

  virtual HResult Release() = 0;
};

}  // namespace varnel::dinput
