/*
 * Checks and repairs names one code point at a time. NameCodePointLength holds all the rules about
 * single characters; IsValidName rejects a name at the first 0 it returns, while FitName replaces
 * that byte and goes on.
 */
#include "replay/PlayerName.h"

#include <cstdint>

#include "replay/ReplayFormat.h"

namespace varnel::replay {

size_t NameCodePointLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(0);
  if (lead < 0x20 || lead == 0x7F) return 0;
  if (lead < 0x80) return 1;
  size_t length;
  uint32_t cp;
  // C0 and C1 could only begin overlong two-byte forms, so the range starts at C2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
    cp = cp << 6 | (byte(i) & 0x3F);
  }
  static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  // The table is indexed by length; a value below its entry would have fitted in fewer bytes.
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (cp >= 0x80 && cp < 0xA0) return 0;  // C1 controls
  return length;
}

bool IsValidName(std::string_view name) {
  if (name.size() > kMaxNameBytes) return false;
  for (size_t at = 0; at < name.size();) {
    size_t length = NameCodePointLength(name.substr(at));
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string FitName(std::string_view name) {
  std::string out;
  for (size_t at = 0; at < name.size();) {
    size_t length = NameCodePointLength(name.substr(at));
    std::string_view piece = length ? name.substr(at, length) : std::string_view("?");
    if (out.size() + piece.size() > kMaxNameBytes) break;
    out += piece;
    // A bad byte advances by one only, so a valid character right after it is still found.
    at += length ? length : 1;
  }
  return out;
}

}  // namespace varnel::replay
