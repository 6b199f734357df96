#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/EDDID.h"
#include "input/TDDIDDebugOption.h"
#include "input/TDDIDDebugOptions.h"
#include "platform/dinput/Backend.h"

namespace varnel {

// Directions of the eight axes of the merged device state (-1, 0 or +1), then
// its four point-of-view values unchanged.
using TPadAxes = std::array<int32_t, 12>;

// The game's own input-device component on DirectInput: it opens the
// keyboard, the mouse and every attached game controller (force-feedback
// pads first), reads one of them on request into a merged state laid out
// like a joystick's, and answers with axis directions and buttons. The
// keyboard is mapped onto that layout by a key table, so keys can stand in
// for a pad. Every failed setup call goes to one reporter, which halts,
// logs or raises EDDID as the debug options say.
//
// Device numbers: 0 keyboard, 1 mouse, 2 + i game controller i.
class TDDIDEX {
 public:
  explicit TDDIDEX(dinput::Backend& backend);
  ~TDDIDEX();
  TDDIDEX(const TDDIDEX&) = delete;
  TDDIDEX& operator=(const TDDIDEX&) = delete;

  // Properties. The debug flags are process-wide: the last SetDebugOption of
  // any instance decides for all.
  TDDIDDebugOptions DebugOption() const { return FDebugOption; }
  void SetDebugOption(TDDIDDebugOptions options);
  int DeadZone() const { return FDeadZone; }
  void SetDeadZone(int percent) { FDeadZone = percent; }
  bool AutoInitialize() const { return FAutoInitialize; }
  void SetAutoInitialize(bool on) { FAutoInitialize = on; }
  bool BackGround() const { return FBackGround; }
  void SetBackGround(bool on) { FBackGround = on; }

  // Set-up: Loaded once the owner has set the properties; Initialize closes
  // whatever is open and opens everything again.
  void Loaded();
  void Initialize();
  // A pad came or went: the next Poll runs Initialize first, so a pad
  // plugged in late works and a pulled one reads neutral without a report.
  void NotifyDeviceChange() { FDevicesChanged = true; }

  // Reading: Poll reads one device into the merged state (ORed into it with
  // Merge, else replacing it); false when the device is missing or unread.
  bool Poll(bool Merge, int Device);
  bool PollDevice(int Device) { return Poll(false, Device); }
  void GetAxes(TPadAxes& Axes) const;
  bool ButtonDown(int Index) const;

  // What Initialize found and the last reading, for diagnostics and tests.
  int JoystickCount() const { return FJoystickCount; }
  const std::vector<std::string>& JoystickNames() const { return FJoystickNames; }
  bool ForceFeedback(int Index) const { return Index >= 0 && Index < 16 && FForceFeedback[Index]; }
  const dinput::DIJOYSTATE& DeviceState() const { return FDeviceState; }

  // The reporter: a non-zero code becomes the line `Text` + "(Error Code(X))",
  // which is logged and raised as the flags say, and then halts the program
  // if so set. Returns `Code`.
  static uint32_t CheckResult(uint32_t Code, const std::string& Text);
  // Writes a numbered line to "ddid.debug" (the first line of a log replaces
  // the file) and raises EDDID, as the flags say.
  static void DebugLog(const std::string& Line);
  // The folder "ddid.debug" goes in: the executable's. Setting it starts a
  // new log.
  static void SetExecutableFolder(const std::string& folder);
  // Who hears of a halt: the application sets a hook that prints the line
  // and has the application end with status 3; without a hook the line goes
  // to standard error. The component never ends the program itself; either
  // way Initialize stops at the failed step.
  static std::function<void(const std::string& line)> OnHalt;

 private:
  void ReleaseDevices();
  void FillKeyTable();
  bool OpenSystemDevice(const dinput::Guid& guid, std::unique_ptr<dinput::Device>& device,
                        dinput::DataFormat format, const char* createText, const char* formatText);
  bool EnumJoystick(const dinput::DeviceInstance& instance);
  bool PollKeyboard();
  bool PollMouse();
  bool PollJoystick(bool Merge, int index);
  uint8_t KeyByte(uint32_t code) const { return code ? FKeyBuffer[code & 0xFF] : 0; }
  bool VirtualButtonHeld(int button) const;

  dinput::Backend& FBackend;
  bool FAutoInitialize = true;
  std::unique_ptr<dinput::DirectInput8> FDirectInput;
  std::unique_ptr<dinput::Device> FKeyboard;
  std::unique_ptr<dinput::Device> FMouse;
  std::vector<std::string> FJoystickNames;
  std::array<std::unique_ptr<dinput::Device>, 16> FJoysticks;
  std::array<std::array<uint32_t, 40>, 2> FKeyTable{};
  dinput::DIJOYSTATE FDeviceState;
  int FJoystickCount = 0;
  std::array<bool, 16> FForceFeedback{};
  dinput::KeyboardBuffer FKeyBuffer{};
  bool FBackGround = false;
  bool FEnumForceFeedback = false;
  int FDeadZone = 30;
  TDDIDDebugOptions FDebugOption;
  bool FDevicesChanged = false;
};

}  // namespace varnel
