#include "platform/widgets/TEdit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/widgets/TControlHost.h"
#include "platform/widgets/Utf8.h"

namespace varnel::widgets {
namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

// --- Text and caret -------------------------------------------------------------

void TEdit::Settle() const {
  if (typed_.empty()) return;
  text_.insert(caret_, typed_);
  caret_ += typed_.size();
  typed_.clear();
}

void TEdit::SetText(const std::string& text) {
  typed_.clear();
  text_ = text;
  caret_ = text_.size();
  scroll_ = 0;
  Changed();
}

void TEdit::Insert(const std::string& utf8) {
  // Control characters never enter a single-line box.
  std::copy_if(utf8.begin(), utf8.end(), std::back_inserter(typed_), [](char c) { return !IsControl(c); });
  Changed();
}

void TEdit::KeyDown(const std::string& keyName, bool ctrl) {
  Settle();
  if (keyName == "Backspace") {
    size_t from = PreviousCodePoint(text_, caret_);
    text_.erase(from, caret_ - from);
    caret_ = from;
    Changed();
  } else if (keyName == "Delete") {
    text_.erase(caret_, NextCodePoint(text_, caret_) - caret_);
    Changed();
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
  Settle();
  TControlHost* host = Host();
  platform::FontBackend* fonts = host ? host->Fonts() : nullptr;
  if (!fonts) {
    caret_ = text_.size();
    return;
  }
  caret_ = NearestEdge(fonts, Font.Spec(), x - TextLeft());
}

// --- Measures -------------------------------------------------------------------

void TEdit::Measure(platform::FontBackend* fonts, const platform::FontSpec& spec) {
  if (edgesValid_ && edgesFonts_ == fonts && edgesFont_ == spec) return;
  std::vector<int> advances;
  fonts->Advances(spec, text_, advances);
  edgeAt_.assign(1, 0);
  edgeX_.assign(1, 0);
  size_t at = 0;
  for (int advance : advances) {
    at = NextCodePoint(text_, at);
    edgeAt_.push_back(at);
    // Never backwards, so the edges can be searched; never past what an int holds.
    edgeX_.push_back(static_cast<int>(
        std::min<int64_t>(int64_t{edgeX_.back()} + std::max(0, advance), std::numeric_limits<int>::max() / 2)));
  }
  // A backend that counted characters otherwise still ends at the text's end.
  if (edgeAt_.back() != text_.size()) edgeAt_.push_back(text_.size()), edgeX_.push_back(edgeX_.back());
  edgesValid_ = true;
  edgesFonts_ = fonts;
  edgesFont_ = spec;
}

int TEdit::EdgeX(size_t offset) const {
  size_t i = std::lower_bound(edgeAt_.begin(), edgeAt_.end(), offset) - edgeAt_.begin();
  return edgeX_[std::min(i, edgeX_.size() - 1)];
}

size_t TEdit::NearestEdge(platform::FontBackend* fonts, const platform::FontSpec& spec, int x) {
  if (!Long()) {
    // Short: every prefix measured as the font lays it out.
    size_t best = 0;
    int bestDistance = -1;
    for (size_t at = 0;; at = NextCodePoint(text_, at)) {
      int d = std::abs(x - fonts->TextWidth(spec, text_.substr(0, at)));
      if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = at;
      if (at >= text_.size()) break;
    }
    return best;
  }
  Measure(fonts, spec);
  // The first edge at or past x, or the one before it if that is nearer
  // (the earliest of equal edges on a tie, as the short text's search).
  size_t i = std::lower_bound(edgeX_.begin(), edgeX_.end(), x) - edgeX_.begin();
  if (i == edgeX_.size() || (i > 0 && x - edgeX_[i - 1] <= edgeX_[i] - x)) {
    --i;
    i = std::lower_bound(edgeX_.begin(), edgeX_.end(), edgeX_[i]) - edgeX_.begin();
  }
  return edgeAt_[i];
}

// --- Look -----------------------------------------------------------------------

void TEdit::AppendOwnLook(std::string& look) const {
  Settle();  // text typed since is part of the look
  for (size_t v : {caret_, static_cast<size_t>(scroll_), text_.size()})
    look.append(reinterpret_cast<const char*>(&v), sizeof v);
  look += text_;
}

void TEdit::PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) {
  Settle();
  s.Fill(r, Color.ToXrgb());
  DrawSunken(s, r);
  if (!fonts) return;
  platform::FontSpec spec = Font.Spec();
  Rect inside{r.left + kBorder, r.top + kBorder, r.right - kBorder, r.bottom - kBorder};
  int room = inside.Width() - 2 * kMargin - 1;
  // Scroll just enough to keep the caret in view, and no emptier than needed.
  int caretX, total;
  if (Long()) {
    Measure(fonts, spec);
    caretX = EdgeX(caret_);
    total = edgeX_.back();
  } else {
    caretX = fonts->TextWidth(spec, text_.substr(0, caret_));
    total = fonts->TextWidth(spec, text_);
  }
  if (caretX - scroll_ > room) scroll_ = caretX - room;
  if (caretX < scroll_) scroll_ = caretX;
  scroll_ = std::max(0, std::min(scroll_, total - room));
  int h = fonts->TextHeight(spec);
  int y = inside.top + (inside.Height() - h) / 2;
  if (Long()) {
    // Only the characters in view, and one more on each side for glyphs
    // that reach past their edges.
    size_t first = std::upper_bound(edgeX_.begin(), edgeX_.end(), scroll_) - edgeX_.begin();
    first = first >= 2 ? first - 2 : 0;
    size_t last = std::lower_bound(edgeX_.begin(), edgeX_.end(), scroll_ + room + 1) - edgeX_.begin();
    last = std::min(last + 1, edgeX_.size() - 1);
    DrawText(s, fonts, inside, r.left + TextLeft() + edgeX_[first], y, spec, Font.Color,
             text_.substr(edgeAt_[first], edgeAt_[last] - edgeAt_[first]));
  } else {
    DrawText(s, fonts, inside, r.left + TextLeft(), y, spec, Font.Color, text_);
  }
  if (Focused()) {
    // The caret inverts what lies under it, like the system caret.
    int x = r.left + TextLeft() + caretX;
    for (int cy = std::max(y, inside.top); cy < std::min(y + h, inside.bottom); ++cy)
      if (x >= inside.left && x < inside.right && x < s.Width() && cy >= 0 && cy < s.Height())
        s.WritableRow(cy)[x] ^= 0xFFFFFF;
  }
}

}  // namespace varnel::widgets
