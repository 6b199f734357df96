/*
 * Turns mouse and key events into clicks and paints the button from two flags: held_ from press to
 * release, over_ while the point is inside. Looking pressed needs both, so dragging off lifts the
 * button and dragging back pushes it in again.
 */
#include "platform/widgets/TButton.h"

namespace varnel::widgets {

// --- Clicks ---------------------------------------------------------------------

void TButton::Click() {
  if (OnClick) OnClick();
}

void TButton::MouseDown(int x, int y) {
  held_ = true;
  over_ = Contains(x, y);
}

void TButton::MouseMove(int x, int y) {
  over_ = Contains(x, y);
}

void TButton::MouseUp(int x, int y) {
  bool click = held_ && Contains(x, y);
  // Cleared before the click, so OnClick finds the button already released.
  held_ = over_ = false;
  if (click) Click();
}

void TButton::KeyDown(const std::string& keyName, bool /*ctrl*/) {
  if (keyName == "Space") Click();
}

// --- Look -----------------------------------------------------------------------

void TButton::PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) {
  s.Fill(r, Color.ToXrgb());
  bool pressed = Pressed();
  if (pressed) {
    DrawPushed(s, r);
  } else if (Focused()) {
    // The focused button wears a black outline around its bevel.
    DrawFrame(s, r, kWindowText, kWindowText);
    DrawRaised(s, Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
  } else {
    DrawRaised(s, r);
  }
  if (!fonts) return;
  platform::FontSpec spec = Font.Spec();
  int w = fonts->TextWidth(spec, Caption), h = fonts->TextHeight(spec);
  int shift = pressed ? 1 : 0;
  // A caption wider than the button makes the offset negative, so it stays centred and `inside`
  // cuts it at both ends.
  int x = r.left + (Width - w) / 2 + shift, y = r.top + (Height - h) / 2 + shift;
  Rect inside{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  DrawText(s, fonts, inside, x, y, spec, Font.Color, Caption);
  if (Focused()) DrawFocusRect(s, Rect{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4});
}

}  // namespace varnel::widgets
