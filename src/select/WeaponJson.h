#pragma once

#include <string>

#include "select/TWeapon.h"

namespace varnel {

// Appends a weapon record as the trace's JSON object.
void AppendWeaponJson(std::string& out, const TWeapon& weapon);

}  // namespace varnel
