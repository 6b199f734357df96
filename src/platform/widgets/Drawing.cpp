#include "platform/widgets/Drawing.h"

#include <algorithm>

namespace varnel::widgets {

void DrawFrame(Surface& s, const Rect& r, Color topLeft, Color bottomRight) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  uint32_t tl = topLeft.ToXrgb(), br = bottomRight.ToXrgb();
  s.Fill(Rect{r.left, r.top, r.right - 1, r.top + 1}, tl);
  s.Fill(Rect{r.left, r.top, r.left + 1, r.bottom - 1}, tl);
  s.Fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, br);
  s.Fill(Rect{r.right - 1, r.top, r.right, r.bottom}, br);
}

void DrawRaised(Surface& s, const Rect& r) {
  DrawFrame(s, r, kHighlight, kDarkShadow);
  DrawFrame(s, Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kFace, kShadow);
}

void DrawSunken(Surface& s, const Rect& r) {
  DrawFrame(s, r, kShadow, kHighlight);
  DrawFrame(s, Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kDarkShadow, kFace);
}

void DrawPushed(Surface& s, const Rect& r) {
  DrawFrame(s, r, kWindowText, kWindowText);
  DrawFrame(s, Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kShadow, kShadow);
}

void DrawFocusRect(Surface& s, const Rect& r) {
  // Every other pixel, inverted, as the system draws it.
  auto dot = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height() || ((x + y) & 1)) return;
    s.WritableRow(y)[x] ^= 0xFFFFFF;
  };
  for (int x = r.left; x < r.right; ++x) dot(x, r.top), dot(x, r.bottom - 1);
  for (int y = r.top + 1; y < r.bottom - 1; ++y) dot(r.left, y), dot(r.right - 1, y);
}

void DrawText(Surface& s, platform::FontBackend* fonts, const Rect& clip, int x, int y,
              const platform::FontSpec& font, Color color, const std::string& text) {
  if (!fonts || text.empty()) return;
  // Only where the text can land, with a margin as wide as a line for any
  // overhang: a label's clip is the whole surface, and a copy of all of it
  // for each label cost more than the text.
  int w = fonts->TextWidth(font, text), h = fonts->TextHeight(font), margin = std::max(h, 8);
  Rect c{std::max({clip.left, 0, x - margin}), std::max({clip.top, 0, y - margin}),
         std::min({clip.right, s.Width(), x + w + margin}), std::min({clip.bottom, s.Height(), y + h + margin})};
  if (c.Width() <= 0 || c.Height() <= 0) return;
  // Drawn onto a copy of the clip area, so nothing spills outside it.
  Surface area(c.Width(), c.Height());
  for (int row = 0; row < c.Height(); ++row)
    std::copy_n(s.Row(c.top + row) + c.left, c.Width(), area.WritableRow(row));
  fonts->DrawText(area, x - c.left, y - c.top, font, color.ToXrgb(), text);
  uint32_t* pixels = s.Touch(c);
  for (int row = 0; row < c.Height(); ++row)
    std::copy_n(area.Row(row), c.Width(), pixels + static_cast<size_t>(c.top + row) * s.Width() + c.left);
}

}  // namespace varnel::widgets
