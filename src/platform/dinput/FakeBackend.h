#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dinput/Backend.h"

namespace varnel::dinput {

// A scripted DirectInput for tests: the test says which game controllers are
// attached, what every device reads and which calls fail with which code,
// and afterwards looks at the calls that were made. Devices and interfaces
// made by the fake must not outlive it.
class FakeBackend : public Backend {
 public:
  enum class Call {
    DirectInput8Create,
    CreateDevice,
    EnumDevices,
    ReleaseInterface,
    SetDataFormat,
    SetCooperativeLevel,
    SetProperty,
    Acquire,
    Unacquire,
    Poll,
    GetDeviceState,
    Release,
  };
  // One call as it was made: the device it concerns (the one asked for, for
  // CreateDevice; none for the interface's other calls), its flags, format or
  // offset, and its result.
  struct CallRecord {
    Call call;
    std::optional<Guid> device;
    uint32_t arg;
    HResult result;
  };

  HResult DirectInput8Create(uint32_t version, std::unique_ptr<DirectInput8>& directInput) override;

  // The machine: game controllers in the order the system lists them, the
  // keyboard, the mouse and the window's focus.
  Guid AddPad(const std::string& productName, bool forceFeedback = false);
  void DetachPad(const Guid& pad);
  DIJOYSTATE& PadState(const Guid& pad);
  void SetKey(int dik, bool down);
  MouseState& Mouse() { return mouse_; }
  void SetWindowActive(bool active) { windowActive_ = active; }

  // Makes matching calls fail with `code` instead of running: of one device
  // only (or any), with one argument only (or any), `times` times (-1: for ever).
  void Fail(Call call, HResult code, std::optional<Guid> device = std::nullopt, int times = -1,
            std::optional<uint32_t> arg = std::nullopt);

  // What happened.
  const std::vector<CallRecord>& Calls() const { return calls_; }
  int Count(Call call, std::optional<Guid> device = std::nullopt) const;
  int OpenDevices() const { return openDevices_; }
  int OpenInterfaces() const { return openInterfaces_; }
  void ClearCalls() { calls_.clear(); }

 private:
  class FakeInterface;
  class FakeDevice;
  struct Pad {
    Guid guid;
    std::string name;
    bool forceFeedback;
    bool attached;
    DIJOYSTATE state;
  };
  struct Rule {
    Call call;
    HResult code;
    std::optional<Guid> device;
    int times;
    std::optional<uint32_t> arg;
  };

  // Records a call; gives the scripted failure code, or 0 to let it run.
  HResult Enter(Call call, std::optional<Guid> device, uint32_t arg);
  HResult Leave(HResult result);
  Pad* FindPad(const Guid& guid);

  std::vector<Pad> pads_;
  KeyboardBuffer keys_{};
  MouseState mouse_;
  bool windowActive_ = true;
  std::vector<Rule> rules_;
  std::vector<CallRecord> calls_;
  int openDevices_ = 0;
  int openInterfaces_ = 0;
};

}  // namespace varnel::dinput
