#pragma once

#include <functional>

#include "platform/widgets/TControl.h"

namespace varnel::widgets {

// One page of a TPageControl. It draws nothing of its own (the page control
// draws the face and frame behind it); OnShow runs each time it starts showing.
class TTabSheet : public TControl {
 public:
  std::function<void()> OnShow;

 protected:
  void ShowingChanged(bool showing) override {
    if (showing && OnShow) OnShow();
  }
};

}  // namespace varnel::widgets
