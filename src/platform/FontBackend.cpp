/*
 * Splits UTF-8 text into characters and measures each with the backend's own TextWidth.
 */
#include "platform/FontBackend.h"

namespace varnel::platform {

void FontBackend::Advances(const FontSpec& font, const std::string& utf8, std::vector<int>& out) {
  out.clear();
  size_t at = 0;
  while (at < utf8.size()) {
    // Taking one byte unconditionally keeps the loop moving on malformed text.
    size_t end = at + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    out.push_back(TextWidth(font, utf8.substr(at, end - at)));
    at = end;
  }
}

}  // namespace varnel::platform
