/*
 * Hands out keyboard, mouse and joystick devices by guid and lists them to a callback. A
 * joystick's guid is built from its SDL instance id both in EnumDevices and in FindJoystick, so a
 * guid from a listing still finds the same joystick after SDL's indices have shifted. The
 * harness's pad is left out of both while it is unplugged. After Release, CreateDevice and
 * EnumDevices answer DIERR_NOTINITIALIZED.
 */
#include "platform/sdl/SdlDirectInput8.h"

#include <SDL.h>

#include <vector>

#include "platform/dinput/Enumeration.h"
#include "platform/sdl/SdlJoystick.h"
#include "platform/sdl/SdlKeyboard.h"
#include "platform/sdl/SdlMouse.h"
#include "platform/sdl/UnpluggedPad.h"

namespace varnel::dinput {
namespace {

// Index of the attached joystick with this instance id, or -1.
int FindJoystick(const Guid& guid) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (!sdl::UnpluggedPad::IsIndex(i) &&
        GameControllerGuid(static_cast<uint32_t>(SDL_JoystickGetDeviceInstanceID(i))) == guid)
      return i;
  return -1;
}

// Whether a joystick can rumble. SDL can only tell for an open joystick, so
// it is opened for the question (a joystick that will not open cannot).
bool JoystickIsHaptic(int index) {
  // SDL counts opens, so if a device already holds this joystick, the close below drops only the
  // reference taken here.
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) return false;
  // SDL answers -1 on an error, which must not count as a yes.
  const bool haptic = SDL_JoystickIsHaptic(joystick) == 1;
  SDL_JoystickClose(joystick);
  return haptic;
}

}  // namespace

SdlDirectInput8::SdlDirectInput8(const platform::KeyboardState& keys, const bool& windowActive, bool haptic)
    : keys_(keys), windowActive_(windowActive), haptic_(haptic) {}

SdlDirectInput8::~SdlDirectInput8() {
  // An earlier explicit Release has already given the subsystems back; a second one would take
  // them from other holders.
  if (!released_) Release();
}

// --- Devices ----------------------------------------------------------------------

HResult SdlDirectInput8::CreateDevice(const Guid& guid, std::unique_ptr<Device>& device) {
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

HResult SdlDirectInput8::EnumDevices(uint32_t devClass, const EnumCallback& callback, uint32_t flags) {
  if (released_) return DIERR_NOTINITIALIZED;
  if (HResult bad = CheckEnumArguments(devClass, flags)) return bad;
  // Listed first, called back after: the callback may open devices.
  std::vector<DeviceInstance> found;
  if (ListSystemDevices(devClass, flags, found)) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (sdl::UnpluggedPad::IsIndex(i)) continue;
      // Tested in this order so that a joystick is opened only when the caller asks for force
      // feedback; in any other listing haptic is false whatever the pad can do.
      const bool haptic = (flags & DIEDFL_FORCEFEEDBACK) && haptic_ && JoystickIsHaptic(i);
      if (!PassesEnumFilter(flags, true, haptic)) continue;
      const char* name = SDL_JoystickNameForIndex(i);
      const Guid guid = GameControllerGuid(static_cast<uint32_t>(SDL_JoystickGetDeviceInstanceID(i)));
      found.push_back({guid, name ? name : "", name ? name : ""});
    }
  }
  // A callback that returns false ends the listing early, which still counts as success.
  for (const DeviceInstance& instance : found)
    if (!callback(instance)) break;
  return DI_OK;
}

HResult SdlDirectInput8::Release() {
  if (released_) return DIERR_NOTINITIALIZED;
  released_ = true;
  // SDL counts each subsystem's starts, so haptics are given back only if they were started.
  if (haptic_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  return DI_OK;
}

}  // namespace varnel::dinput
