#include "platform/widgets/TEdit.h"

#include <algorithm>
#include <cstdlib>

#include "platform/widgets/TControlHost.h"
#include "platform/widgets/Utf8.h"

namespace varnel::widgets {

// --- Text and caret -------------------------------------------------------------

void TEdit::SetText(const std::string& text) {
  text_ = text;
  caret_ = text_.size();
  scroll_ = 0;
}

void TEdit::Insert(const std::string& utf8) {
  // Control characters never enter a single-line box.
  std::string clean;
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
  text_.insert(caret_, clean);
  caret_ += clean.size();
}

void TEdit::KeyDown(const std::string& keyName, bool ctrl) {
  if (keyName == "Backspace") {
    size_t from = PreviousCodePoint(text_, caret_);
    text_.erase(from, caret_ - from);
    caret_ = from;
  } else if (keyName == "Delete") {
    text_.erase(caret_, NextCodePoint(text_, caret_) - caret_);
  } else if (keyName == "Left") {
    caret_ = PreviousCodePoint(text_, caret_);
  } else if (keyName == "Right") {
    caret_ = NextCodePoint(text_, caret_);
  } else if (keyName == "Home") {
    caret_ = 0;
  } else if (keyName == "End") {
    caret_ = text_.size();
  } else if (ctrl && keyName == "V") {
    TControlHost* host = Host();
    if (host && host->Events()) Insert(FirstLine(host->Events()->ClipboardText()));
  }
}

void TEdit::MouseDown(int x, int /*y*/) {
  TControlHost* host = Host();
  platform::FontBackend* fonts = host ? host->Fonts() : nullptr;
  if (!fonts) {
    caret_ = text_.size();
    return;
  }
  // The character edge nearest to the click.
  platform::FontSpec spec = Font.Spec();
  size_t best = 0;
  int bestDistance = -1;
  for (size_t at = 0;; at = NextCodePoint(text_, at)) {
    int d = std::abs(x - (TextLeft() + fonts->TextWidth(spec, text_.substr(0, at))));
    if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = at;
    if (at >= text_.size()) break;
  }
  caret_ = best;
}

// --- Look -----------------------------------------------------------------------

void TEdit::PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) {
  s.Fill(r, Color.ToXrgb());
  DrawSunken(s, r);
  if (!fonts) return;
  platform::FontSpec spec = Font.Spec();
  Rect inside{r.left + kBorder, r.top + kBorder, r.right - kBorder, r.bottom - kBorder};
  int room = inside.Width() - 2 * kMargin - 1;
  // Scroll just enough to keep the caret in view, and no emptier than needed.
  int caretX = fonts->TextWidth(spec, text_.substr(0, caret_));
  int total = fonts->TextWidth(spec, text_);
  if (caretX - scroll_ > room) scroll_ = caretX - room;
  if (caretX < scroll_) scroll_ = caretX;
  scroll_ = std::max(0, std::min(scroll_, total - room));
  int h = fonts->TextHeight(spec);
  int y = inside.top + (inside.Height() - h) / 2;
  DrawText(s, fonts, inside, r.left + TextLeft(), y, spec, Font.Color, text_);
  if (Focused()) {
    // The caret inverts what lies under it, like the system caret.
    int x = r.left + TextLeft() + caretX;
    for (int cy = std::max(y, inside.top); cy < std::min(y + h, inside.bottom); ++cy)
      if (x >= inside.left && x < inside.right && x < s.Width() && cy >= 0 && cy < s.Height())
        s.WritableRow(cy)[x] ^= 0xFFFFFF;
  }
}

}  // namespace varnel::widgets
