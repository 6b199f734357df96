/*
 * Turns rectangle and text calls into surface fills and font backend draws, using the pen, brush
 * and font as they are set at the time of the call.
 */
#include "platform/TCanvas.h"

#include <utility>

namespace varnel {

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  if (Brush.Style == TBrushStyle::bsSolid) surface_->Fill(Rect{x1, y1, x2, y2}, Brush.Color.ToXrgb());
  uint32_t pen = Pen.Color.ToXrgb();
  // The outline follows the brush fill because it lies inside the same box: for (10, 10, 20, 15)
  // it takes rows 10 and 14 and columns 10 and 19.
  surface_->Fill(Rect{x1, y1, x2, y1 + 1}, pen);
  surface_->Fill(Rect{x1, y2 - 1, x2, y2}, pen);
  surface_->Fill(Rect{x1, y1, x1 + 1, y2}, pen);
  surface_->Fill(Rect{x2 - 1, y1, x2, y2}, pen);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (!fonts_ || text.empty()) return;
  platform::FontSpec spec = Spec();
  // The box is painted before the text, which would otherwise be covered.
  if (Brush.Style == TBrushStyle::bsSolid)
    surface_->Fill(Rect{x, y, x + fonts_->TextWidth(spec, text), y + fonts_->TextHeight(spec)},
                   Brush.Color.ToXrgb());
  fonts_->DrawText(*surface_, x, y, spec, Font.Color.ToXrgb(), text);
}

int TCanvas::TextWidth(const std::string& text) { return fonts_ ? fonts_->TextWidth(Spec(), text) : 0; }

int TCanvas::TextHeight(const std::string& /*text*/) { return fonts_ ? fonts_->TextHeight(Spec()) : 0; }

}  // namespace varnel
