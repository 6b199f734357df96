/*
 * Keeps the state and rules of an input device and hands its readings to the caller. A format must
 * be set before Acquire succeeds, and state can be read only while acquired; format, cooperative
 * level and ranges can be changed only while not acquired. Release ends it all: every later call
 * answers DIERR_NOTINITIALIZED.
 */
#include "platform/dinput/BasicDevice.h"

#include <cstring>

namespace varnel::dinput {

HResult BasicDevice::SetDataFormat(DataFormat format) {
  if (released_) return DIERR_NOTINITIALIZED;
  if (acquired_) return DIERR_ACQUIRED;
  if (format != native_) return DIERR_INVALIDPARAM;
  format_ = format;
  return DI_OK;
}

HResult BasicDevice::SetCooperativeLevel(uint32_t flags) {
  if (released_) return DIERR_NOTINITIALIZED;
  if (acquired_) return DIERR_ACQUIRED;
  const uint32_t access = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
  const uint32_t focus = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
  const uint32_t known =
      DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY;
  // Exactly one flag of each pair must be set: with both or neither, access or focus equals no
  // single flag and the call is refused.
  if ((flags & ~known) || (access != DISCL_EXCLUSIVE && access != DISCL_NONEXCLUSIVE) ||
      (focus != DISCL_FOREGROUND && focus != DISCL_BACKGROUND))
    return DIERR_INVALIDPARAM;
  cooperativeLevel_ = flags;
  return DI_OK;
}

HResult BasicDevice::SetProperty(const RangeProperty& range) {
  if (released_) return DIERR_NOTINITIALIZED;
  if (acquired_) return DIERR_ACQUIRED;
  if (range.min > range.max) return DIERR_INVALIDPARAM;
  // Offsets count bytes of four-byte axes, so offset 8 is axis 2 and offset 6 is refused.
  // AxisCount must not exceed 8, the size of ranges_.
  const uint32_t axis = range.offset / 4;
  if (range.offset % 4 != 0 || static_cast<int64_t>(axis) >= AxisCount()) return DIERR_OBJECTNOTFOUND;
  ranges_[axis] = range;
  return DI_OK;
}

HResult BasicDevice::Acquire() {
  if (released_) return DIERR_NOTINITIALIZED;
  if (format_ == DataFormat::None) return DIERR_INVALIDPARAM;
  if (!Attached()) return DIERR_UNPLUGGED;
  if ((cooperativeLevel_ & DISCL_FOREGROUND) && !WindowActive()) return DIERR_OTHERAPPHASPRIO;
  acquired_ = true;
  return DI_OK;
}

HResult BasicDevice::Unacquire() {
  if (released_) return DIERR_NOTINITIALIZED;
  acquired_ = false;
  return DI_OK;
}

HResult BasicDevice::Poll() {
  if (released_) return DIERR_NOTINITIALIZED;
  if (!acquired_) return DIERR_NOTACQUIRED;
  if (Lost()) {
    acquired_ = false;
    return DIERR_INPUTLOST;
  }
  Refresh();
  return DI_OK;
}

HResult BasicDevice::GetDeviceState(uint32_t size, void* data) {
  if (released_) return DIERR_NOTINITIALIZED;
  // format_ is either None or native_, so the size checked here is that of the format the switch
  // below reads.
  if (data == nullptr || format_ == DataFormat::None || size != DataSize(format_)) return DIERR_INVALIDPARAM;
  if (!acquired_) return DIERR_NOTACQUIRED;
  if (Lost()) {
    acquired_ = false;
    return DIERR_INPUTLOST;
  }
  switch (native_) {
    case DataFormat::Keyboard: {
      KeyboardBuffer keys{};
      ReadKeyboard(keys);
      std::memcpy(data, &keys, sizeof keys);
      break;
    }
    case DataFormat::Mouse: {
      MouseState mouse;
      ReadMouse(mouse);
      std::memcpy(data, &mouse, sizeof mouse);
      break;
    }
    case DataFormat::Joystick: {
      DIJOYSTATE joy;
      // Set before the read, so that a device that leaves pov alone reports it centred.
      joy.pov.fill(kPovCentred);
      ReadJoystick(joy);
      for (int i = 0; i < 8; ++i) joy.axes[i] = ScaleAxis(i, joy.axes[i]);
      std::memcpy(data, &joy, sizeof joy);
      break;
    }
    case DataFormat::None:
      return DIERR_INVALIDPARAM;
  }
  return DI_OK;
}

HResult BasicDevice::Release() {
  if (released_) return DIERR_NOTINITIALIZED;
  released_ = true;
  acquired_ = false;
  Close();
  return DI_OK;
}

bool BasicDevice::Lost() const {
  return !Attached() || ((cooperativeLevel_ & DISCL_FOREGROUND) && !WindowActive());
}

// Maps a raw -32768..32767 reading linearly onto the axis's set range.
int32_t BasicDevice::ScaleAxis(int axis, int32_t raw) const {
  const RangeProperty& r = ranges_[axis];
  if (r.min == -32768 && r.max == 32767) return raw;
  const int64_t span = static_cast<int64_t>(r.max) - r.min;
  // For a range of -1000..1000, raw 0 gives -1000 + 32768 * 2000 / 65535 = 0, and raw 32767 gives
  // 1000. The product needs 64 bits when the span is wide.
  return static_cast<int32_t>(r.min + (static_cast<int64_t>(raw) + 32768) * span / 65535);
}

}  // namespace varnel::dinput
