#pragma once

#include <string>
#include <vector>

#include "platform/Surface.h"

namespace varnel::platform {

// A font request: a face name as the game's controls and canvas give it,
// the height in pixels and the weight.
struct FontSpec {
  std::string Name;
  int PixelSize = 12;
  bool Bold = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Draws and measures UTF-8 text. The real backend maps face names to
// installed fonts; the null backend measures a fixed advance and draws nothing.
class FontBackend {
 public:
  virtual ~FontBackend() = default;
  virtual int TextWidth(const FontSpec& font, const std::string& utf8) = 0;
  virtual int TextHeight(const FontSpec& font) = 0;
  virtual void DrawText(Surface& dest, int x, int y, const FontSpec& font, uint32_t xrgb,
                        const std::string& utf8) = 0;
  // How far each character moves the pen, in one pass over the text, so a
  // long text's character edges are sums rather than a measure of every
  // prefix. A character is a byte that is not a UTF-8 continuation byte (or
  // the first byte) with the continuation bytes after it. The default
  // measures each character alone.
  virtual void Advances(const FontSpec& font, const std::string& utf8, std::vector<int>& out);
};

}  // namespace varnel::platform
