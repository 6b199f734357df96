#pragma once

#include <string>
#include <string_view>

namespace varnel::replay {

// Player names as a replay keeps them: valid UTF-8 without control
// characters, at most kMaxNameBytes bytes.

// Length of the valid code point at the start of text, or 0 when it is not
// one (a bad or overlong sequence, a surrogate, beyond U+10FFFF, or a
// control character).
size_t NameCodePointLength(std::string_view text);

bool IsValidName(std::string_view name);

// The name made valid: each bad byte becomes '?', and it is cut before the
// first code point that would pass the length limit.
std::string FitName(std::string_view name);

}  // namespace varnel::replay
