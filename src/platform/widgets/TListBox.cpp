/*
 * Keeps a selection and a scroll offset within a list of strings and draws the rows in view.
 * Clicks and keys both end in SetItemIndex, which clamps the index, scrolls it into view and calls
 * OnChange if it moved. ClampTop follows each change to the items or the offset, so top_ never
 * goes negative and painting can index from it.
 */
#include "platform/widgets/TListBox.h"

#include <algorithm>

namespace varnel::widgets {
namespace {

constexpr int kBorder = 2;
constexpr int kMargin = 2;
constexpr varnel::Color kSelection{10, 36, 106};
constexpr varnel::Color kSelectionText{255, 255, 255};

}  // namespace

void TListBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // An empty list gives -1, the value for no selection; an index past the new end drops to the
  // last item.
  itemIndex_ = std::min(itemIndex_, static_cast<int>(items_.size()) - 1);
  ClampTop();
  if (OnChange) OnChange();
}

void TListBox::SetItemIndex(int index) {
  index = std::clamp(index, -1, static_cast<int>(items_.size()) - 1);
  if (index == itemIndex_) return;
  itemIndex_ = index;
  if (index >= 0) {
    if (index < top_) top_ = index;
    // With 6 visible rows and top_ at 0, index 9 gives top_ 4: rows 4 to 9 show, the selection
    // lowest.
    if (index >= top_ + VisibleRows()) top_ = index - VisibleRows() + 1;
  }
  ClampTop();
  if (OnChange) OnChange();
}

int TListBox::VisibleRows() const {
  // Whole rows only: height 100 with 16-pixel items gives 96 / 16 = 6. The inner max prevents a
  // division by zero.
  return std::max(1, (Height - 2 * kBorder) / std::max(1, ItemHeight));
}

void TListBox::Scroll(int rows) {
  top_ += rows;
  ClampTop();
}

void TListBox::ClampTop() {
  top_ = std::clamp(top_, 0, std::max(0, static_cast<int>(items_.size()) - VisibleRows()));
}

void TListBox::MouseDown(int /*x*/, int y) {
  if (y < kBorder || y >= Height - kBorder) return;
  int row = (y - kBorder) / std::max(1, ItemHeight);
  // The leftover strip below the last whole row, and the space after the last item, select
  // nothing.
  if (row < VisibleRows() && top_ + row < static_cast<int>(items_.size())) SetItemIndex(top_ + row);
}

void TListBox::KeyDown(const std::string& keyName, bool /*ctrl*/) {
  if (items_.empty()) return;
  const int last = static_cast<int>(items_.size()) - 1, page = VisibleRows();
  int at = itemIndex_;
  if (keyName == "Down") at = at < 0 ? 0 : at + 1;
  if (keyName == "Up") at = at < 0 ? 0 : at - 1;
  if (keyName == "Home") at = 0;
  if (keyName == "End") at = last;
  if (keyName == "PageDown") at = std::max(at, 0) + page;
  if (keyName == "PageUp") at = std::max(at, 0) - page;
  SetItemIndex(std::clamp(at, 0, last));
}

void TListBox::PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) {
  s.Fill(r, Color.ToXrgb());
  DrawSunken(s, r);
  Rect inside{r.left + kBorder, r.top + kBorder, r.right - kBorder, r.bottom - kBorder};
  platform::FontSpec spec = Font.Spec();
  int textHeight = fonts ? fonts->TextHeight(spec) : 0;
  for (int row = 0; row < VisibleRows() && top_ + row < static_cast<int>(items_.size()); ++row) {
    int index = top_ + row;
    Rect line{inside.left, inside.top + row * ItemHeight, inside.right, inside.top + (row + 1) * ItemHeight};
    line.bottom = std::min(line.bottom, inside.bottom);
    bool selected = index == itemIndex_;
    if (selected) s.Fill(line, kSelection.ToXrgb());
    if (fonts) {
      DrawText(s, fonts, line, line.left + kMargin, line.top + (ItemHeight - textHeight) / 2, spec,
               selected ? kSelectionText : Font.Color, items_[index]);
    }
    if (selected && Focused()) DrawFocusRect(s, line);
  }
}

}  // namespace varnel::widgets
