#pragma once

#include "platform/FontBackend.h"

namespace varnel::platform {

// Text without fonts, for tests: every character is half the pixel size
// wide (a multi-byte character counts once) and nothing is drawn.
class NullFonts : public FontBackend {
 public:
  int TextWidth(const FontSpec& font, const std::string& utf8) override {
    int chars = 0;
    for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
    return chars * font.PixelSize / 2;
  }
  int TextHeight(const FontSpec& font) override { return font.PixelSize; }
  void DrawText(Surface& /*dest*/, int /*x*/, int /*y*/, const FontSpec& /*font*/, uint32_t /*xrgb*/,
                const std::string& /*utf8*/) override {}
};

}  // namespace varnel::platform
