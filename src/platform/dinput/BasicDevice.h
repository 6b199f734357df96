#pragma once

#include <array>
#include <cstdint>

#include "platform/dinput/Device.h"

namespace varnel::dinput {

// The bookkeeping every device shares, whatever it reads from: the data
// format, the cooperative level, acquisition and its loss, axis ranges and
// the order of the checks in a read. A concrete device says only whether its
// window is active, whether it is still attached and what its state is now.
//
// As with DirectInput, a foreground device loses its acquisition when the
// window goes inactive: the first read after that says DIERR_INPUTLOST, later
// ones DIERR_NOTACQUIRED until it is acquired again.
class BasicDevice : public Device {
 public:
  HResult SetDataFormat(DataFormat format) override;
  HResult SetCooperativeLevel(uint32_t flags) override;
  HResult SetProperty(const RangeProperty& range) override;
  HResult Acquire() override;
  HResult Unacquire() override;
  HResult Poll() override;
  HResult GetDeviceState(uint32_t size, void* data) override;
  HResult Release() override;

 protected:
  // The format the device reads in; no other is accepted.
  explicit BasicDevice(DataFormat native) : native_(native) {}

  // What the concrete device knows of the machine.
  virtual bool WindowActive() const = 0;
  virtual bool Attached() const { return true; }
  virtual int AxisCount() const { return 0; }

  // The state now, in the native format; joystick axes as -32768..32767
  // (the set ranges are applied afterwards). Refresh runs on Poll.
  virtual void ReadKeyboard(KeyboardBuffer&) {}
  virtual void ReadMouse(MouseState&) {}
  virtual void ReadJoystick(DIJOYSTATE&) {}
  virtual void Refresh() {}
  // Gives back what the device holds of the system; runs once.
  virtual void Close() {}

  bool Released() const { return released_; }

 private:
  bool Lost() const;
  int32_t ScaleAxis(int axis, int32_t raw) const;

  DataFormat native_;
  DataFormat format_ = DataFormat::None;
  uint32_t cooperativeLevel_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
  bool acquired_ = false;
  bool released_ = false;
  std::array<RangeProperty, 8> ranges_{};
};

}  // namespace varnel::dinput
