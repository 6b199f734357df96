#pragma once

#include "platform/widgets/TControl.h"

namespace varnel::widgets {

// A line of static text over its parent, from its top-left corner. Like a label that sizes itself to its
// text, it is not cut off at its own rectangle.
class TLabel : public TControl {
 protected:
  void PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) override;
};

}  // namespace varnel::widgets
