/*
 * Converts Shift-JIS to UTF-8 by table lookup and tests whether bytes are already UTF-8. Decoding
 * walks the input once, taking one or two bytes a step, and sends each non-ASCII result through
 * AppendUtf8.
 */
#include "app/Cp932.h"

#include <cstdint>

#include "app/Cp932Table.h"

namespace varnel {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp932ToUtf8(std::string_view bytes) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::string out;
  // A pair grows from two bytes to at most three, hence the factor; single katakana grow more, and
  // the string then reallocates.
  out.reserve(bytes.size() * 3 / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      continue;
    }
    int row = cp932::LeadRow(b);
    if (row < 0) {
      char32_t cp = cp932::kSingle[b - 0x80];
      AppendUtf8(out, cp ? cp : kReplacement);
      continue;
    }
    // At the end of the input t is 0, which fails the range test below like a bad trail byte.
    uint8_t t = i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) : 0;
    if (t < cp932::kTrailFirst || t > cp932::kTrailLast || t == 0x7F) {
      // Only the lead byte is used up, so 0x81 followed by a newline gives U+FFFD and keeps the
      // newline.
      AppendUtf8(out, kReplacement);
      continue;
    }
    char32_t cp = cp932::kDouble[row][t - cp932::kTrailFirst];
    AppendUtf8(out, cp ? cp : kReplacement);
    ++i;
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    int extra;
    char32_t cp, min;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
      return false;
    }
    // A sequence cut off by the end is refused before its missing bytes are read.
    if (i + extra >= bytes.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      uint8_t c = static_cast<uint8_t>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // min catches overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte form must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace varnel
