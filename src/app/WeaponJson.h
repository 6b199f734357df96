#pragma once

#include <string>

#include "session/TWeapon.h"

namespace varnel {

// Appends a weapon record as the trace's JSON object.
void AppendWeaponJson(std::string& out, const TWeapon& weapon);

}  // namespace varnel
