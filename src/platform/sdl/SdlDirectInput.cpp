#include "platform/sdl/SdlDirectInput.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/dinput/BasicDevice.h"

namespace varnel::dinput {
namespace {

// The system keyboard, read from the game's key table.
class SdlKeyboard : public BasicDevice {
 public:
  SdlKeyboard(const platform::KeyboardState& keys, const bool& windowActive)
      : BasicDevice(DataFormat::Keyboard), keys_(keys), windowActive_(windowActive) {}
  ~SdlKeyboard() override {
    if (!Released()) Release();
  }

 protected:
  bool WindowActive() const override { return windowActive_; }
  void ReadKeyboard(KeyboardBuffer& keys) override {
    for (int dik = 0; dik < 256; ++dik) keys[dik] = keys_.DikDown(dik) ? kButtonDown : 0;
  }

 private:
  const platform::KeyboardState& keys_;
  const bool& windowActive_;
};

// The system mouse: buttons only, since nothing reads its motion.
class SdlMouse : public BasicDevice {
 public:
  explicit SdlMouse(const bool& windowActive) : BasicDevice(DataFormat::Mouse), windowActive_(windowActive) {}
  ~SdlMouse() override {
    if (!Released()) Release();
  }

 protected:
  bool WindowActive() const override { return windowActive_; }
  void ReadMouse(MouseState& mouse) override {
    const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    const int order[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1, SDL_BUTTON_X2};
    for (int i = 0; i < 5; ++i) mouse.buttons[i] = (buttons & SDL_BUTTON(order[i])) ? kButtonDown : 0;
  }

 private:
  const bool& windowActive_;
};

// Point-of-view value of an SDL hat, in hundredths of a degree clockwise
// from up.
uint32_t HatToPov(uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      return kPovCentred;
  }
}

// A game controller, one SDL joystick. SDL hands out the same joystick
// object to every opener (the replay's pad injector included) and counts the
// openings, so closing ours leaves theirs open. The device holds the joystick
// subsystem itself, so that its joystick stays valid even if the interface
// is released first.
class SdlJoystick : public BasicDevice {
 public:
  SdlJoystick(SDL_Joystick* joystick, const bool& windowActive)
      : BasicDevice(DataFormat::Joystick), joystick_(joystick), windowActive_(windowActive) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  }
  ~SdlJoystick() override {
    if (!Released()) Release();
  }

 protected:
  bool WindowActive() const override { return windowActive_; }
  bool Attached() const override { return SDL_JoystickGetAttached(joystick_) == SDL_TRUE; }
  int AxisCount() const override { return std::min(8, SDL_JoystickNumAxes(joystick_)); }
  // Applies what the driver has gathered since the last update (for a
  // virtual pad: the values its owner set).
  void Refresh() override { SDL_JoystickUpdate(); }
  void ReadJoystick(DIJOYSTATE& joy) override {
    for (int i = 0; i < AxisCount(); ++i) joy.axes[i] = SDL_JoystickGetAxis(joystick_, i);
    const int hats = std::min(4, SDL_JoystickNumHats(joystick_));
    for (int i = 0; i < hats; ++i) joy.pov[i] = HatToPov(SDL_JoystickGetHat(joystick_, i));
    const int buttons = std::min(32, SDL_JoystickNumButtons(joystick_));
    for (int i = 0; i < buttons; ++i) joy.buttons[i] = SDL_JoystickGetButton(joystick_, i) ? kButtonDown : 0;
  }
  void Close() override {
    SDL_JoystickClose(joystick_);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

 private:
  SDL_Joystick* joystick_;
  const bool& windowActive_;
};

// Index of the attached joystick with this instance id, or -1.
int FindJoystick(const Guid& guid) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (GameControllerGuid(static_cast<uint32_t>(SDL_JoystickGetDeviceInstanceID(i))) == guid) return i;
  return -1;
}

// Whether a joystick can rumble. SDL can only tell for an open joystick, so
// it is opened for the question (a joystick that will not open cannot).
bool JoystickIsHaptic(int index) {
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) return false;
  const bool haptic = SDL_JoystickIsHaptic(joystick) == 1;
  SDL_JoystickClose(joystick);
  return haptic;
}

// The interface holds SDL's joystick subsystem (and the haptic one, when the
// machine has it) for as long as it lives.
class SdlInterface : public DirectInput8 {
 public:
  SdlInterface(const platform::KeyboardState& keys, const bool& windowActive, bool haptic)
      : keys_(keys), windowActive_(windowActive), haptic_(haptic) {}
  ~SdlInterface() override {
    if (!released_) Release();
  }

  HResult CreateDevice(const Guid& guid, std::unique_ptr<Device>& device) override {
    if (released_) return DIERR_NOTINITIALIZED;
    if (guid == GUID_SysKeyboard) {
      device = std::make_unique<SdlKeyboard>(keys_, windowActive_);
      return DI_OK;
    }
    if (guid == GUID_SysMouse) {
      device = std::make_unique<SdlMouse>(windowActive_);
      return DI_OK;
    }
    const int index = FindJoystick(guid);
    if (index < 0) return DIERR_DEVICENOTREG;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) return E_FAIL;
    device = std::make_unique<SdlJoystick>(joystick, windowActive_);
    return DI_OK;
  }

  HResult EnumDevices(uint32_t devClass, const EnumCallback& callback, uint32_t flags) override {
    if (released_) return DIERR_NOTINITIALIZED;
    if ((flags & ~kKnownEnumFlags) || devClass > DI8DEVCLASS_GAMECTRL || devClass == 1)
      return DIERR_INVALIDPARAM;
    // Listed first, called back after: the callback may open devices.
    std::vector<DeviceInstance> found;
    const bool all = devClass == DI8DEVCLASS_ALL;
    if ((all || devClass == DI8DEVCLASS_KEYBOARD) && PassesEnumFilter(flags, true, false))
      found.push_back({GUID_SysKeyboard, "Keyboard", "Keyboard"});
    if ((all || devClass == DI8DEVCLASS_POINTER) && PassesEnumFilter(flags, true, false))
      found.push_back({GUID_SysMouse, "Mouse", "Mouse"});
    if (all || devClass == DI8DEVCLASS_GAMECTRL) {
      for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        const bool haptic = (flags & DIEDFL_FORCEFEEDBACK) && haptic_ && JoystickIsHaptic(i);
        if (!PassesEnumFilter(flags, true, haptic)) continue;
        const char* name = SDL_JoystickNameForIndex(i);
        const Guid guid = GameControllerGuid(static_cast<uint32_t>(SDL_JoystickGetDeviceInstanceID(i)));
        found.push_back({guid, name ? name : "", name ? name : ""});
      }
    }
    for (const DeviceInstance& instance : found)
      if (!callback(instance)) break;
    return DI_OK;
  }

  HResult Release() override {
    if (released_) return DIERR_NOTINITIALIZED;
    released_ = true;
    if (haptic_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return DI_OK;
  }

 private:
  const platform::KeyboardState& keys_;
  const bool& windowActive_;
  bool haptic_;
  bool released_ = false;
};

class SdlBackend : public Backend {
 public:
  SdlBackend(const platform::KeyboardState& keys, const bool& windowActive)
      : keys_(keys), windowActive_(windowActive) {}

  HResult DirectInput8Create(uint32_t version, std::unique_ptr<DirectInput8>& directInput) override {
    if (HResult hr = CheckVersion(version)) return hr;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return E_FAIL;
    // Without haptics every pad counts as one without force feedback.
    const bool haptic = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    directInput = std::make_unique<SdlInterface>(keys_, windowActive_, haptic);
    return DI_OK;
  }

 private:
  const platform::KeyboardState& keys_;
  const bool& windowActive_;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const platform::KeyboardState& keyboard, const bool& windowActive) {
  return std::make_unique<SdlBackend>(keyboard, windowActive);
}

}  // namespace varnel::dinput
