#include "platform/widgets/TLabel.h"

namespace varnel::widgets {

void TLabel::PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) {
  // Drawn straight on the parent's face, which shows through around the glyphs.
  DrawText(s, fonts, s.Bounds(), r.left, r.top, Font.Spec(), Font.Color, Caption);
}

}  // namespace varnel::widgets
