#pragma once

#include <cstddef>
#include <string>

namespace varnel::widgets {

// Steps through UTF-8 text by whole code points, so an edit box never cuts a
// character in half. Offsets are byte offsets; stray continuation bytes are
// stepped over together with the character before them.
size_t PreviousCodePoint(const std::string& text, size_t offset);
size_t NextCodePoint(const std::string& text, size_t offset);
// The first line of a text (up to a line break), as a single-line box takes it.
std::string FirstLine(const std::string& text);

}  // namespace varnel::widgets
