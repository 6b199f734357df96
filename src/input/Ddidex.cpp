#include "input/Ddidex.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ios>

#include "text/GameText.h"

namespace varnel {

using namespace dinput;

namespace {

// The reporter's process-wide state: the flags of the last SetDebugOption,
// the log's line counter and folder, and whether a halt has been asked for
// during the current Initialize.
struct ReporterState {
  bool halt = false;
  bool log = false;
  bool raise = false;
  int logLines = 0;
  std::string folder;
  bool halting = false;
};

ReporterState& Reporter() {
  static ReporterState state;
  return state;
}

// The component's messages, in the game's language at the time they are given.
struct Message {
  TextKey key;
  operator const char*() const { return Text(key).c_str(); }
  operator std::string() const { return Text(key); }
};
const Message kCreateDirectInputText{TextKey::InputCreateFailed};
const Message kCreateKeyboardText{TextKey::InputKeyboardFailed};
const Message kKeyboardFormatText{TextKey::InputKeyboardFormatFailed};
const Message kCreateMouseText{TextKey::InputMouseFailed};
const Message kMouseFormatText{TextKey::InputMouseFormatFailed};
const Message kJoystickFormatText{TextKey::InputJoystickFormatFailed};
const Message kCooperativeLevelText{TextKey::InputCooperativeLevelFailed};

constexpr size_t kMaxProductName = 260;

// A product name cut to the length the component keeps, never inside a
// UTF-8 character.
std::string KeptName(const std::string& name) {
  if (name.size() <= kMaxProductName) return name;
  size_t end = kMaxProductName;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// Maps an axis through the dead zone so that the zone reads 0, full
// deflection stays full, and every value just outside it is non-zero. Wide
// arithmetic: the dead zone is a free property.
int32_t ApplyDeadZone(int32_t v, int deadZone, int64_t lower, int64_t upper) {
  if (deadZone == 0) return v;
  if (lower <= v && v <= upper) return 0;
  if (deadZone >= 100) return 0;
  const int64_t bound = v < 0 ? lower : upper;
  return static_cast<int32_t>((v - bound) * 100 / (100 - static_cast<int64_t>(deadZone)));
}

int32_t Sign(int32_t v) {
  return (v > 0) - (v < 0);
}

}  // namespace

std::function<void(const std::string& line)> TDDIDEX::OnHalt;

TDDIDEX::TDDIDEX(Backend& backend) : FBackend(backend) {
  SetDebugOption({dioHaltOnError});
}

TDDIDEX::~TDDIDEX() {
  ReleaseDevices();
  FJoystickNames.clear();
}

void TDDIDEX::SetDebugOption(TDDIDDebugOptions options) {
  FDebugOption = options;
  ReporterState& r = Reporter();
  r.halt = options.Contains(dioHaltOnError);
  r.log = options.Contains(dioDebugMessage);
  r.raise = options.Contains(dioExceptOnError);
}

void TDDIDEX::Loaded() {
  SetDebugOption(FDebugOption);
  if (FAutoInitialize) Initialize();
}

// Every step whose failure is reported stops Initialize once the program is
// ending; without a halt it goes on, skipping only what was not created.
void TDDIDEX::Initialize() {
  Reporter().halting = false;
  ReleaseDevices();
  FillKeyTable();

  const HResult created = FBackend.DirectInput8Create(DIRECTINPUT_VERSION, FDirectInput);
  if (created != DI_OK) FDirectInput.reset();
  CheckResult(created, kCreateDirectInputText);
  if (!FDirectInput || Reporter().halting) return;

  if (!OpenSystemDevice(GUID_SysKeyboard, FKeyboard, DataFormat::Keyboard, kCreateKeyboardText,
                        kKeyboardFormatText))
    return;
  if (!OpenSystemDevice(GUID_SysMouse, FMouse, DataFormat::Mouse, kCreateMouseText, kMouseFormatText)) return;

  FForceFeedback.fill(false);
  FJoystickNames.clear();
  FJoystickCount = 0;
  auto enumJoystick = [this](const DeviceInstance& instance) { return EnumJoystick(instance); };
  FEnumForceFeedback = true;
  FDirectInput->EnumDevices(DI8DEVCLASS_GAMECTRL, enumJoystick, DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK);
  if (Reporter().halting) return;
  FEnumForceFeedback = false;
  FDirectInput->EnumDevices(DI8DEVCLASS_GAMECTRL, enumJoystick, DIEDFL_ATTACHEDONLY);
  if (Reporter().halting) return;

  if (FKeyboard) FKeyboard->Acquire();
  if (FMouse) FMouse->Acquire();
}

// Creates the keyboard or the mouse and sets its format and cooperative
// level. A device that cannot be created stays missing. False once the
// program is ending.
bool TDDIDEX::OpenSystemDevice(const Guid& guid, std::unique_ptr<Device>& device, DataFormat format,
                               const char* createText, const char* formatText) {
  const HResult created = FDirectInput->CreateDevice(guid, device);
  if (created != DI_OK) {
    device.reset();
    CheckResult(created, createText);
    return !Reporter().halting;
  }
  CheckResult(device->SetDataFormat(format), formatText);
  if (Reporter().halting) return false;
  const uint32_t focus = FBackGround ? DISCL_BACKGROUND : DISCL_FOREGROUND;
  CheckResult(device->SetCooperativeLevel(DISCL_NONEXCLUSIVE | focus), kCooperativeLevelText);
  return !Reporter().halting;
}

// Opens one enumerated game controller into the next free entry. The second
// pass skips pads the force-feedback pass opened, known by product name.
bool TDDIDEX::EnumJoystick(const DeviceInstance& instance) {
  if (FJoystickCount >= static_cast<int>(FJoysticks.size())) return false;
  const std::string name = KeptName(instance.productName);
  if (!FEnumForceFeedback)
    for (int i = 0; i < FJoystickCount; ++i)
      if (FForceFeedback[i] && FJoystickNames[i] == name) return true;

  std::unique_ptr<Device>& joystick = FJoysticks[FJoystickCount];
  if (FDirectInput->CreateDevice(instance.guidInstance, joystick) != DI_OK) {
    joystick.reset();
    return true;
  }
  CheckResult(joystick->SetDataFormat(DataFormat::Joystick), kJoystickFormatText);
  if (Reporter().halting) return false;
  const uint32_t focus = FBackGround ? DISCL_BACKGROUND : DISCL_FOREGROUND;
  if (joystick->SetCooperativeLevel(DISCL_EXCLUSIVE | focus) != DI_OK) {
    CheckResult(joystick->SetCooperativeLevel(DISCL_NONEXCLUSIVE | focus), kCooperativeLevelText);
    if (Reporter().halting) return false;
  }
  for (uint32_t offset = 0; offset < 32; offset += 4)
    joystick->SetProperty(RangeProperty{offset, -32768, 32767});

  FJoystickNames.push_back(name);
  joystick->Acquire();
  FForceFeedback[FJoystickCount] = FEnumForceFeedback;
  ++FJoystickCount;
  return true;
}

// Releases every device (a half-opened pad left by a raised report too),
// then DirectInput.
void TDDIDEX::ReleaseDevices() {
  auto release = [](std::unique_ptr<Device>& device) {
    if (!device) return;
    device->Unacquire();
    device->Release();
    device.reset();
  };
  release(FKeyboard);
  release(FMouse);
  for (std::unique_ptr<Device>& joystick : FJoysticks) release(joystick);
  FJoystickCount = 0;
  FJoystickNames.clear();
  FForceFeedback.fill(false);
  if (FDirectInput) {
    FDirectInput->Release();
    FDirectInput.reset();
  }
}

// Two keys per virtual button: 0-31 feed the buttons, 32-35 the four
// directions, 36-39 the diagonals of the keypad.
void TDDIDEX::FillKeyTable() {
  for (auto& row : FKeyTable) row.fill(0);
  const uint32_t row0[] = {0x2C, 0x2D, 0x2E, 0x1E, 0x1F, 0x20};  // Z X C A S D
  for (int b = 0; b < 6; ++b) FKeyTable[0][b] = row0[b];
  FKeyTable[1][0] = 0x39;                                                      // Space
  FKeyTable[1][1] = 0x01;                                                      // Escape
  for (int b = 6; b < 16; ++b) FKeyTable[0][b] = 0x02 + (b - 6);               // digits 1..9, 0
  const uint32_t arrows[] = {0xC8, 0xD0, 0xCB, 0xCD};                          // up down left right
  const uint32_t keypad[] = {0x48, 0x50, 0x4B, 0x4D, 0x47, 0x49, 0x4F, 0x51};  // 8 2 4 6 7 9 1 3
  for (int i = 0; i < 4; ++i) FKeyTable[0][32 + i] = arrows[i];
  for (int i = 0; i < 8; ++i) FKeyTable[1][32 + i] = keypad[i];
}

bool TDDIDEX::Poll(bool Merge, int Device) {
  if (FDevicesChanged) {
    FDevicesChanged = false;
    Initialize();
  }
  if (!Merge) FDeviceState = DIJOYSTATE{};
  if (Device == 0) return PollKeyboard();
  if (Device == 1) return PollMouse();
  if (Device >= 2) return PollJoystick(Merge, Device - 2);
  return false;
}

bool TDDIDEX::VirtualButtonHeld(int button) const {
  return (KeyByte(FKeyTable[0][button]) | KeyByte(FKeyTable[1][button])) >= kButtonDown;
}

bool TDDIDEX::PollKeyboard() {
  if (!FKeyboard) return false;
  if (FKeyboard->GetDeviceState(sizeof FKeyBuffer, FKeyBuffer.data()) != DI_OK) {
    FKeyboard->Acquire();
    if (FKeyboard->GetDeviceState(sizeof FKeyBuffer, FKeyBuffer.data()) != DI_OK) return false;
  }
  for (int b = 0; b < 32; ++b) FDeviceState.buttons[b] |= KeyByte(FKeyTable[0][b]) | KeyByte(FKeyTable[1][b]);
  int32_t x = 0, y = 0;
  if (VirtualButtonHeld(32) || VirtualButtonHeld(36) || VirtualButtonHeld(37)) y = -32767;
  if (VirtualButtonHeld(33) || VirtualButtonHeld(38) || VirtualButtonHeld(39)) y += 32767;
  if (VirtualButtonHeld(34) || VirtualButtonHeld(36) || VirtualButtonHeld(38)) x = -32767;
  if (VirtualButtonHeld(35) || VirtualButtonHeld(37) || VirtualButtonHeld(39)) x += 32767;
  FDeviceState.axes[0] |= x;
  FDeviceState.axes[1] |= y;
  return true;
}

bool TDDIDEX::PollMouse() {
  if (!FMouse) return false;
  MouseState mouse;
  if (FMouse->GetDeviceState(sizeof mouse, &mouse) != DI_OK) {
    FMouse->Acquire();
    return false;
  }
  FDeviceState.axes[0] = mouse.x;
  FDeviceState.axes[1] = mouse.y;
  FDeviceState.axes[2] = mouse.z;
  for (int b = 0; b < 8; ++b) FDeviceState.buttons[b] |= mouse.buttons[b];
  return true;
}

bool TDDIDEX::PollJoystick(bool Merge, int index) {
  const int64_t lower = static_cast<int64_t>(FDeadZone) * -32768 / 100;
  const int64_t upper = static_cast<int64_t>(FDeadZone) * 32767 / 100;
  if (index >= FJoystickCount) return false;
  Device& joystick = *FJoysticks[index];
  joystick.Poll();
  DIJOYSTATE state;
  if (joystick.GetDeviceState(sizeof state, &state) != DI_OK) {
    joystick.Acquire();
    return false;
  }
  for (int32_t& axis : state.axes) axis = ApplyDeadZone(axis, FDeadZone, lower, upper);
  if (!Merge) {
    FDeviceState = state;
    return true;
  }
  for (int i = 0; i < 8; ++i) FDeviceState.axes[i] |= state.axes[i];
  for (int i = 0; i < 4; ++i) FDeviceState.pov[i] |= state.pov[i];
  for (int i = 0; i < 32; ++i) FDeviceState.buttons[i] |= state.buttons[i];
  return true;
}

void TDDIDEX::GetAxes(TPadAxes& Axes) const {
  for (int i = 0; i < 8; ++i) Axes[i] = Sign(FDeviceState.axes[i]);
  for (int i = 0; i < 4; ++i) Axes[8 + i] = static_cast<int32_t>(FDeviceState.pov[i]);
}

bool TDDIDEX::ButtonDown(int Index) const {
  return Index >= 0 && Index < 32 && FDeviceState.buttons[Index] >= kButtonDown;
}

uint32_t TDDIDEX::CheckResult(uint32_t Code, const std::string& Text) {
  if (Code == 0) return 0;
  char code[16];
  std::snprintf(code, sizeof code, "%X", Code);
  const std::string line = Text + "(Error Code(" + code + "))";
  DebugLog(line);
  ReporterState& r = Reporter();
  if (r.halt) {
    r.halting = true;
    if (OnHalt)
      OnHalt(line);
    else
      std::fprintf(stderr, "%s\n", line.c_str());
  }
  return Code;
}

void TDDIDEX::DebugLog(const std::string& Line) {
  ReporterState& r = Reporter();
  if (r.log) {
    const std::filesystem::path path = std::filesystem::path(r.folder) / "ddid.debug";
    std::FILE* file = std::fopen(path.c_str(), r.logLines == 0 ? "w" : "a");
    if (!file) throw std::ios_base::failure(path.string() + ": " + std::strerror(errno));
    ++r.logLines;
    const bool written = std::fprintf(file, "debug#%.5d ... %s\n", r.logLines, Line.c_str()) >= 0;
    if (std::fclose(file) != 0 || !written) throw std::ios_base::failure(path.string() + ": write failed");
  }
  if (r.raise) throw EDDID(Line);
}

void TDDIDEX::SetExecutableFolder(const std::string& folder) {
  Reporter().folder = folder;
  Reporter().logLines = 0;
}

}  // namespace varnel
