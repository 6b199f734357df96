#pragma once

#include <cstdint>

namespace varnel::dinput {

// Every call of the device layer answers with a 32-bit result code in the
// manner of DirectInput: 0 is success, a set top bit is a failure. Where
// DirectInput has a value of its own for a failure, the same value is used,
// so that logged codes read like the ones players and testers know.
using HResult = uint32_t;

inline constexpr HResult DI_OK = 0;
inline constexpr HResult E_FAIL = 0x80004005;
inline constexpr HResult E_NOTIMPL = 0x80004001;
inline constexpr HResult DIERR_INVALIDPARAM = 0x80070057;
inline constexpr HResult DIERR_OBJECTNOTFOUND = 0x80070002;
inline constexpr HResult DIERR_OTHERAPPHASPRIO = 0x80070005;
inline constexpr HResult DIERR_NOTACQUIRED = 0x8007000C;
inline constexpr HResult DIERR_NOTINITIALIZED = 0x80070015;
inline constexpr HResult DIERR_INPUTLOST = 0x8007001E;
inline constexpr HResult DIERR_ACQUIRED = 0x800700AA;
inline constexpr HResult DIERR_OLDDIRECTINPUTVERSION = 0x8007047E;
inline constexpr HResult DIERR_BETADIRECTINPUTVERSION = 0x80070481;
inline constexpr HResult DIERR_DEVICENOTREG = 0x80040154;
inline constexpr HResult DIERR_UNPLUGGED = 0x80040209;

inline constexpr bool Failed(HResult code) {
  return (code & 0x80000000u) != 0;
}

// The only interface version the game asks for; older and newer callers get
// DirectInput's own version errors.
inline constexpr uint32_t DIRECTINPUT_VERSION = 0x0800;
inline constexpr HResult CheckVersion(uint32_t version) {
  if (version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  if (version > DIRECTINPUT_VERSION) return DIERR_BETADIRECTINPUTVERSION;
  return DI_OK;
}

}  // namespace varnel::dinput
