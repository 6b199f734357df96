#pragma once

#include <cstdint>
#include <vector>

#include "platform/dinput/Result.h"
#include "platform/dinput/Types.h"

namespace varnel::dinput {

// What every backend's EnumDevices shares: the check of its arguments, and
// the system keyboard and mouse, listed before any game controller.

// DI_OK, or DIERR_INVALIDPARAM for an unknown flag or device class.
inline HResult CheckEnumArguments(uint32_t devClass, uint32_t flags) {
  if ((flags & ~kKnownEnumFlags) || devClass > DI8DEVCLASS_GAMECTRL || devClass == 1)
    return DIERR_INVALIDPARAM;
  return DI_OK;
}

// Appends the keyboard and the mouse where the class and flags ask for them;
// returns whether game controllers are asked for too.
inline bool ListSystemDevices(uint32_t devClass, uint32_t flags, std::vector<DeviceInstance>& found) {
  const bool all = devClass == DI8DEVCLASS_ALL;
  if ((all || devClass == DI8DEVCLASS_KEYBOARD) && PassesEnumFilter(flags, true, false))
    found.push_back({GUID_SysKeyboard, "Keyboard", "Keyboard"});
  if ((all || devClass == DI8DEVCLASS_POINTER) && PassesEnumFilter(flags, true, false))
    found.push_back({GUID_SysMouse, "Mouse", "Mouse"});
  return all || devClass == DI8DEVCLASS_GAMECTRL;
}

}  // namespace varnel::dinput
