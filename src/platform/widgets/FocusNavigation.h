#pragma once

#include <vector>

#include "platform/widgets/TControl.h"

namespace varnel::widgets {

// What a key or a pad asks of the focus: the next or previous control in
// order (Tab, Shift+Tab), the nearest one in a direction (the arrows, a
// pad's cross or stick), pressing the focused control (Enter, Z, a pad's A)
// or going back (Escape, X, a pad's B).
enum class Nav { Next, Previous, Left, Right, Up, Down, Press, Back };

// The order and the geometry of the focus among a tree's showing controls
// that take it, in the order the tree holds them.
class FocusNavigation {
 public:
  static std::vector<TControl*> Focusable(TControl& root);
  // The control after (delta 1) or before (-1) `from` in order, wrapping
  // round; from none (or one no longer there) the first or the last.
  static TControl* Step(TControl& root, TControl* from, int delta);
  // The nearest control whose centre lies on the side (dx, dy) of `from`'s,
  // within a cone (at most twice as far across as along), the distance
  // across counted three times the distance along (so a row is followed
  // before a jump to the next one); none there: `from`. From none, the
  // first.
  static TControl* Toward(TControl& root, TControl* from, int dx, int dy);
};

}  // namespace varnel::widgets
