/*
 * Plays a machine's DirectInput from state that a test sets. Each interface or device call starts
 * with Enter, which records it and may answer with a scripted failure; otherwise the call runs and
 * Leave writes its real result into the record. Devices keep no input state of their own: they
 * look up pads, keys, mouse and focus in the fake at each read, so a change by the test shows in
 * the next one. Counters of open devices and interfaces show what was not released.
 */
#include "platform/dinput/FakeBackend.h"

#include <algorithm>
#include <stdexcept>

#include "platform/dinput/BasicDevice.h"
#include "platform/dinput/Enumeration.h"

namespace varnel::dinput {

// A device of the fake: scripted failures first, then the shared device
// rules over the fake machine's state.
class FakeBackend::FakeDevice : public BasicDevice {
 public:
  FakeDevice(FakeBackend& fake, Guid guid, DataFormat native)
      : BasicDevice(native), fake_(fake), guid_(guid) {
    ++fake_.openDevices_;
  }
  ~FakeDevice() override {
    // A scripted failure of Release leaves the device unreleased, so it is counted closed here;
    // after a real Release it is not counted twice.
    if (!Released()) Close();
  }

  HResult SetDataFormat(DataFormat format) override {
    if (HResult hr = fake_.Enter(Call::SetDataFormat, guid_, static_cast<uint32_t>(format))) return hr;
    // The base method is named in full, since a plain call would come back here without end.
    return fake_.Leave(BasicDevice::SetDataFormat(format));
  }
  HResult SetCooperativeLevel(uint32_t flags) override {
    if (HResult hr = fake_.Enter(Call::SetCooperativeLevel, guid_, flags)) return hr;
    return fake_.Leave(BasicDevice::SetCooperativeLevel(flags));
  }
  HResult SetProperty(const RangeProperty& range) override {
    if (HResult hr = fake_.Enter(Call::SetProperty, guid_, range.offset)) return hr;
    return fake_.Leave(BasicDevice::SetProperty(range));
  }
  HResult Acquire() override {
    if (HResult hr = fake_.Enter(Call::Acquire, guid_, 0)) return hr;
    return fake_.Leave(BasicDevice::Acquire());
  }
  HResult Unacquire() override {
    if (HResult hr = fake_.Enter(Call::Unacquire, guid_, 0)) return hr;
    return fake_.Leave(BasicDevice::Unacquire());
  }
  HResult Poll() override {
    if (HResult hr = fake_.Enter(Call::Poll, guid_, 0)) return hr;
    return fake_.Leave(BasicDevice::Poll());
  }
  HResult GetDeviceState(uint32_t size, void* data) override {
    if (HResult hr = fake_.Enter(Call::GetDeviceState, guid_, size)) return hr;
    return fake_.Leave(BasicDevice::GetDeviceState(size, data));
  }
  HResult Release() override {
    if (HResult hr = fake_.Enter(Call::Release, guid_, 0)) return hr;
    return fake_.Leave(BasicDevice::Release());
  }

 protected:
  bool WindowActive() const override { return fake_.windowActive_; }
  bool Attached() const override {
    // Looked up anew because adding a pad may move the others in memory, which would break a kept
    // pointer.
    const Pad* pad = fake_.FindPad(guid_);
    return guid_ == GUID_SysKeyboard || guid_ == GUID_SysMouse || (pad && pad->attached);
  }
  int AxisCount() const override { return fake_.FindPad(guid_) ? 8 : 0; }
  void ReadKeyboard(KeyboardBuffer& keys) override { keys = fake_.keys_; }
  void ReadMouse(MouseState& mouse) override { mouse = fake_.mouse_; }
  void ReadJoystick(DIJOYSTATE& joy) override {
    if (const Pad* pad = fake_.FindPad(guid_)) joy = pad->state;
  }
  void Close() override { --fake_.openDevices_; }

 private:
  FakeBackend& fake_;
  Guid guid_;
};

// The fake's DirectInput interface.
class FakeBackend::FakeInterface : public DirectInput8 {
 public:
  explicit FakeInterface(FakeBackend& fake) : fake_(fake) { ++fake_.openInterfaces_; }
  ~FakeInterface() override {
    if (!released_) --fake_.openInterfaces_;
  }

  HResult CreateDevice(const Guid& guid, std::unique_ptr<Device>& device) override {
    if (HResult hr = fake_.Enter(Call::CreateDevice, guid, 0)) return hr;
    if (released_) return fake_.Leave(DIERR_NOTINITIALIZED);
    if (guid == GUID_SysKeyboard) {
      device = std::make_unique<FakeDevice>(fake_, guid, DataFormat::Keyboard);
    } else if (guid == GUID_SysMouse) {
      device = std::make_unique<FakeDevice>(fake_, guid, DataFormat::Mouse);
    } else {
      const Pad* pad = fake_.FindPad(guid);
      // A known but detached pad is refused just like an unknown one, and device is left as it
      // was.
      if (!pad || !pad->attached) return fake_.Leave(DIERR_DEVICENOTREG);
      device = std::make_unique<FakeDevice>(fake_, guid, DataFormat::Joystick);
    }
    return fake_.Leave(DI_OK);
  }

  HResult EnumDevices(uint32_t devClass, const EnumCallback& callback, uint32_t flags) override {
    if (HResult hr = fake_.Enter(Call::EnumDevices, std::nullopt, flags)) return hr;
    if (released_) return fake_.Leave(DIERR_NOTINITIALIZED);
    if (HResult bad = CheckEnumArguments(devClass, flags)) return fake_.Leave(bad);
    std::vector<DeviceInstance> found;
    if (ListSystemDevices(devClass, flags, found))
      for (const Pad& pad : fake_.pads_)
        if (PassesEnumFilter(flags, pad.attached, pad.forceFeedback))
          found.push_back({pad.guid, pad.name, pad.name});
    // The record must be finished before the callbacks: a call made inside one appends its own
    // record, and Leave writes to the last. The list is a copy, so a callback may also add pads.
    fake_.Leave(DI_OK);
    for (const DeviceInstance& instance : found)
      if (!callback(instance)) break;
    return DI_OK;
  }

  HResult Release() override {
    if (HResult hr = fake_.Enter(Call::ReleaseInterface, std::nullopt, 0)) return hr;
    if (released_) return fake_.Leave(DIERR_NOTINITIALIZED);
    released_ = true;
    --fake_.openInterfaces_;
    return fake_.Leave(DI_OK);
  }

 private:
  FakeBackend& fake_;
  bool released_ = false;
};

HResult FakeBackend::DirectInput8Create(uint32_t version, std::unique_ptr<DirectInput8>& directInput) {
  if (HResult hr = Enter(Call::DirectInput8Create, std::nullopt, version)) return hr;
  if (HResult hr = CheckVersion(version)) return Leave(hr);
  directInput = std::make_unique<FakeInterface>(*this);
  return Leave(DI_OK);
}

Guid FakeBackend::AddPad(const std::string& productName, bool forceFeedback) {
  // The number comes from the list size, starting at 1; detached pads stay listed, so none is used
  // twice.
  const Guid guid = GameControllerGuid(static_cast<uint32_t>(pads_.size()) + 1);
  pads_.push_back(Pad{guid, productName, forceFeedback, true, DIJOYSTATE{}});
  return guid;
}

void FakeBackend::DetachPad(const Guid& pad) {
  if (Pad* found = FindPad(pad)) found->attached = false;
}

// The reference holds until the next AddPad, which may move the list's storage.
DIJOYSTATE& FakeBackend::PadState(const Guid& pad) {
  Pad* found = FindPad(pad);
  if (!found) throw std::invalid_argument("FakeBackend: no such pad");
  return found->state;
}

void FakeBackend::SetKey(int dik, bool down) {
  // Codes outside 0..255 are ignored.
  if (dik >= 0 && dik < 256) keys_[dik] = down ? kButtonDown : 0;
}

void FakeBackend::Fail(Call call, HResult code, std::optional<Guid> device, int times,
                       std::optional<uint32_t> arg) {
  // Rules are tried in the order added: a Poll failure set for 2 times and then another set for
  // ever give the first code twice, then the second.
  rules_.push_back(Rule{call, code, device, times, arg});
}

int FakeBackend::Count(Call call, std::optional<Guid> device) const {
  // Failed calls are counted too; without a device, calls of every device match.
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const CallRecord& r) {
    return r.call == call && (!device || r.device == device);
  }));
}

HResult FakeBackend::Enter(Call call, std::optional<Guid> device, uint32_t arg) {
  calls_.push_back(CallRecord{call, device, arg, DI_OK});
  for (Rule& rule : rules_) {
    // A rule whose count has run down to 0 stays in the list but no longer matches; a count of -1
    // is not lowered.
    if (rule.call != call || rule.times == 0) continue;
    // A call without a device, such as EnumDevices, never matches a rule that names one.
    if (rule.device && rule.device != device) continue;
    if (rule.arg && *rule.arg != arg) continue;
    if (rule.times > 0) --rule.times;
    calls_.back().result = rule.code;
    return rule.code;
  }
  return DI_OK;
}

HResult FakeBackend::Leave(HResult result) {
  // Relies on no other call having been recorded since this one's Enter.
  calls_.back().result = result;
  return result;
}

FakeBackend::Pad* FakeBackend::FindPad(const Guid& guid) {
  for (Pad& pad : pads_)
    if (pad.guid == guid) return &pad;
  return nullptr;
}

}  // namespace varnel::dinput
