#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/FontBackend.h"
#include "platform/widgets/Drawing.h"

namespace varnel::widgets {

// A control's font: face name as the form gives it, height in pixels.
struct TFont {
  std::string Name = "ＭＳ Ｐゴシック";
  int Size = 12;
  bool Bold = false;
  varnel::Color Color = kWindowText;
  platform::FontSpec Spec() const { return platform::FontSpec{Name, Size, Bold}; }
};

}  // namespace varnel::widgets
