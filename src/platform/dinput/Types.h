#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace varnel::dinput {

// Names a device to create: one of the two system devices, or a game
// controller by the instance id its enumeration reported.
struct Guid {
  uint32_t kind = 0;
  uint32_t instance = 0;
  friend bool operator==(const Guid&, const Guid&) = default;
};

inline constexpr Guid GUID_SysKeyboard{1, 0};
inline constexpr Guid GUID_SysMouse{2, 0};
inline constexpr Guid GameControllerGuid(uint32_t instance) {
  return Guid{3, instance};
}

// What an enumeration tells about one device.
struct DeviceInstance {
  Guid guidInstance;
  std::string instanceName;
  std::string productName;
};

// Device classes and enumeration filters of EnumDevices.
inline constexpr uint32_t DI8DEVCLASS_ALL = 0;
inline constexpr uint32_t DI8DEVCLASS_POINTER = 2;
inline constexpr uint32_t DI8DEVCLASS_KEYBOARD = 3;
inline constexpr uint32_t DI8DEVCLASS_GAMECTRL = 4;
inline constexpr uint32_t DIEDFL_ALLDEVICES = 0;
inline constexpr uint32_t DIEDFL_ATTACHEDONLY = 0x1;
inline constexpr uint32_t DIEDFL_FORCEFEEDBACK = 0x100;
inline constexpr uint32_t kKnownEnumFlags = DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK | 0x70000;

// Whether a device with these traits passes the enumeration filter.
inline constexpr bool PassesEnumFilter(uint32_t flags, bool attached, bool forceFeedback) {
  if ((flags & DIEDFL_ATTACHEDONLY) && !attached) return false;
  if ((flags & DIEDFL_FORCEFEEDBACK) && !forceFeedback) return false;
  return true;
}

// Cooperative levels.
inline constexpr uint32_t DISCL_EXCLUSIVE = 0x1;
inline constexpr uint32_t DISCL_NONEXCLUSIVE = 0x2;
inline constexpr uint32_t DISCL_FOREGROUND = 0x4;
inline constexpr uint32_t DISCL_BACKGROUND = 0x8;
inline constexpr uint32_t DISCL_NOWINKEY = 0x10;

// The three standard state layouts a device can be read in.
enum class DataFormat : uint32_t { None = 0, Keyboard = 1, Mouse = 2, Joystick = 3 };

// Keyboard: one byte per scan code, bit 7 set = key down.
using KeyboardBuffer = std::array<uint8_t, 256>;

// Mouse with eight buttons: relative X, Y, wheel, then button bytes.
struct MouseState {
  int32_t x = 0, y = 0, z = 0;
  std::array<uint8_t, 8> buttons{};
  friend bool operator==(const MouseState&, const MouseState&) = default;
};

// Joystick: X, Y, Z, Rx, Ry, Rz, slider 0, slider 1; four point-of-view
// values in hundredths of a degree (centred = 0xFFFFFFFF); 32 button bytes.
struct DIJOYSTATE {
  std::array<int32_t, 8> axes{};
  std::array<uint32_t, 4> pov{};
  std::array<uint8_t, 32> buttons{};
  friend bool operator==(const DIJOYSTATE&, const DIJOYSTATE&) = default;
};

inline constexpr uint32_t kPovCentred = 0xFFFFFFFF;
inline constexpr uint8_t kButtonDown = 0x80;

static_assert(sizeof(KeyboardBuffer) == 256);
static_assert(sizeof(MouseState) == 20);
static_assert(sizeof(DIJOYSTATE) == 80);

inline constexpr uint32_t DataSize(DataFormat format) {
  switch (format) {
    case DataFormat::Keyboard:
      return sizeof(KeyboardBuffer);
    case DataFormat::Mouse:
      return sizeof(MouseState);
    case DataFormat::Joystick:
      return sizeof(DIJOYSTATE);
    default:
      return 0;
  }
}

// The range property of one axis, addressed by the axis's byte offset in
// DIJOYSTATE (0, 4, ... 28).
struct RangeProperty {
  uint32_t offset = 0;
  int32_t min = -32768;
  int32_t max = 32767;
};

}  // namespace varnel::dinput
