/*
 * Keeps at most one page visible by pairing each change of active_ with hiding the old page and
 * showing the new one. Add takes ownership of a page; pages_ holds plain pointers in index order.
 */
#include "platform/widgets/TPageControl.h"

namespace varnel::widgets {

TTabSheet* TPageControl::AddPage() {
  auto page = std::make_unique<TTabSheet>();
  page->SetBounds(0, 0, Width, Height);
  page->SetVisible(pages_.empty());
  TTabSheet* raw = Add(std::move(page));
  pages_.push_back(raw);
  if (active_ < 0) active_ = 0;
  return raw;
}

TTabSheet* TPageControl::Pages(int index) const {
  return index >= 0 && index < PageCount() ? pages_[index] : nullptr;
}

void TPageControl::SetActivePageIndex(int index) {
  if (index == active_ || !Pages(index)) return;
  TTabSheet* old = Pages(active_);
  // Set before the visibility changes, so code they run already reads the new index.
  active_ = index;
  if (old) old->SetVisible(false);
  pages_[index]->SetVisible(true);
}

void TPageControl::PaintSelf(Surface& s, platform::FontBackend* /*fonts*/, const Rect& r) {
  s.Fill(r, Color.ToXrgb());
  DrawRaised(s, r);
}

}  // namespace varnel::widgets
