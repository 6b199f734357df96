#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

// Reads save.dat into lines (split at CR, LF or CR LF). Lines 0..5 are always
// there afterwards: a missing file or missing lines take the delivered file's
// values, and a line on standard error says what was missing.
std::vector<std::string> LoadSaveList(const std::string& path);

// A line as a weapon limit: the number rule of the settings file, kept as a
// signed 8-bit value.
int8_t ReadWeaponLimit(const std::string& line);

}  // namespace varnel
