#pragma once

#include <string>
#include <string_view>

namespace varnel {

// Text conversion for the settings file, which may be Shift-JIS (code page
// 932, as the game has always written its texts) or UTF-8.

// Shift-JIS bytes as UTF-8. A byte or pair that is not a character becomes
// U+FFFD; a lead byte without a trail byte takes only itself.
std::string Cp932ToUtf8(std::string_view bytes);

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace varnel
