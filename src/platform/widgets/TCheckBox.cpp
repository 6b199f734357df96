/*
 * Flips Checked on a completed click, Space or Press, all through Toggle, and paints the box, tick
 * and caption. The held_ and over_ flags only track a press in progress and leave Checked alone
 * until the release.
 */
#include "platform/widgets/TCheckBox.h"

#include <algorithm>

namespace varnel::widgets {

// --- Clicks ---------------------------------------------------------------------

void TCheckBox::Toggle() {
  // Flipped first, so OnClick reads the new state. Code that sets Checked directly does not run
  // OnClick.
  Checked = !Checked;
  if (OnClick) OnClick();
}

void TCheckBox::MouseDown(int x, int y) {
  held_ = true;
  over_ = Contains(x, y);
}

void TCheckBox::MouseMove(int x, int y) {
  over_ = Contains(x, y);
}

void TCheckBox::MouseUp(int x, int y) {
  bool click = held_ && Contains(x, y);
  held_ = over_ = false;
  if (click) Toggle();
}

void TCheckBox::KeyDown(const std::string& keyName, bool /*ctrl*/) {
  if (keyName == "Space") Toggle();
}

// --- Look -----------------------------------------------------------------------

void TCheckBox::PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) {
  s.Fill(r, Color.ToXrgb());
  int top = r.top + (Height - kBoxSize) / 2;
  Rect box{r.left, top, r.left + kBoxSize, top + kBoxSize};
  // The box turns grey while it is held, as the system's does.
  s.Fill(box, (held_ && over_ ? kFace : kWindow).ToXrgb());
  DrawSunken(s, box);
  if (Checked) {
    // The classic tick: seven columns, three pixels high each.
    static constexpr int kTickTop[7] = {2, 3, 4, 3, 2, 1, 0};
    // The tick covers offsets 3 to 9 both ways, one pixel clear of the two-pixel bevel in a box of
    // 13. Column 2 is the lowest: its top is 3 + 4 = 7, so it fills rows 7 to 9.
    for (int i = 0; i < 7; ++i)
      s.Fill(Rect{box.left + 3 + i, box.top + 3 + kTickTop[i], box.left + 4 + i, box.top + 6 + kTickTop[i]},
             kWindowText.ToXrgb());
  }
  if (!fonts) return;
  platform::FontSpec spec = Font.Spec();
  int h = fonts->TextHeight(spec), w = fonts->TextWidth(spec, Caption);
  int x = r.left + kBoxSize + 4, y = r.top + (Height - h) / 2;
  DrawText(s, fonts, r, x, y, spec, Font.Color, Caption);
  if (Focused()) DrawFocusRect(s, Rect{x - 1, y, std::min(x + w + 1, r.right), std::min(y + h, r.bottom)});
}

}  // namespace varnel::widgets
