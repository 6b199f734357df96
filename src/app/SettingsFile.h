#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

// save.dat, read once at start-up and never written: five numbers (two of
// them cap the loadout's sword and magic indices) and the player name.

// Reads the file's lines (split at CR, LF or CR LF; a last line without a
// break counts), as UTF-8: a file that is valid UTF-8 is taken as it is,
// anything else is decoded from Shift-JIS. Lines 0..5 are always there
// afterwards: a missing file or missing lines take the delivered file's
// values ("0", "3", "0", "2", "0", empty name), and one line on standard
// error says what was missing, or why the file could not be read (a folder,
// a FIFO, no permission). Only the first 64 KB is read (a line says so when
// there is more). Lines past 5 are kept but nothing reads them. `elsewhere`
// follows "not found" in that line (the other folders looked in).
std::vector<std::string> LoadSaveList(const std::string& path, const std::string& elsewhere = "");

// A line as a weapon limit: optional leading blanks, an optional sign, then
// decimal digits or hexadecimal ones after "$", "x" or "0x" (either case),
// and nothing else. Anything else, or a value outside 32 bits, gives 0. The
// result keeps the low eight bits, signed (200 gives -56).
int8_t ReadWeaponLimit(const std::string& line);

// The same rule without the cut to eight bits; false when the line is not
// such a number.
bool ParseSettingsInteger(const std::string& line, int32_t& value);

}  // namespace varnel
