#pragma once

#include <memory>
#include <vector>

#include "platform/widgets/TTabSheet.h"

namespace varnel::widgets {

// A stack of pages with their tabs hidden: one page shows at a time, filling
// the control, inside a raised frame. The program picks the page.
class TPageControl : public TControl {
 public:
  // Adds a page that fills the control; the first page added is active.
  TTabSheet* AddPage();
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int index) const;
  int ActivePageIndex() const { return active_; }
  // Shows the page; making the active page active again changes nothing.
  void SetActivePageIndex(int index);

 protected:
  void PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) override;

 private:
  std::vector<TTabSheet*> pages_;
  int active_ = -1;
};

}  // namespace varnel::widgets
