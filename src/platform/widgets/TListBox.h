#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/widgets/TControl.h"

namespace varnel::widgets {

// A list of one-line items in a sunken white box, one of which may be
// selected (shown in the selection's colours). A click selects the item
// under it; Up, Down, Home, End, Page Up and Page Down move the selection
// when the list has the focus. The list scrolls to keep the selection in
// view, and Scroll moves it by whole rows.
class TListBox : public TControl {
 public:
  TListBox() { Color = kWindow; }

  int ItemHeight = 16;
  std::function<void()> OnChange;  // the selection moved

  const std::vector<std::string>& Items() const { return items_; }
  // New items; the selection stays on its index when it still exists.
  void SetItems(std::vector<std::string> items);
  int ItemIndex() const { return itemIndex_; }  // -1: none
  void SetItemIndex(int index);
  int TopIndex() const { return top_; }
  void Scroll(int rows);
  int VisibleRows() const;

  bool CanFocus() const override { return true; }
  void MouseDown(int x, int y) override;
  void KeyDown(const std::string& keyName, bool ctrl) override;
  bool KeepsKey(const std::string& keyName) const override {
    return keyName == "Up" || keyName == "Down" || keyName == "Home" || keyName == "End" || keyName == "PageUp" ||
           keyName == "PageDown";
  }

 protected:
  void PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) override;

 private:
  void ClampTop();

  std::vector<std::string> items_;
  int itemIndex_ = -1;
  int top_ = 0;
};

}  // namespace varnel::widgets
