/*
 * Flattens the tree into a list of focusable controls, parents before their children, and picks
 * from it by position (Step) or by the distance between screen centres (Toward). The list is built
 * anew on each call, so `from` is only compared with its entries and not followed until it has
 * been found there.
 */
#include "platform/widgets/FocusNavigation.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace varnel::widgets {
namespace {

void Collect(TControl& c, std::vector<TControl*>& out) {
  // A hidden control cuts off its whole subtree, while one that merely takes no focus still has
  // its children searched.
  if (!c.Visible()) return;
  if (c.CanFocus()) out.push_back(&c);
  for (const auto& child : c.Children()) Collect(*child, out);
}

}  // namespace

std::vector<TControl*> FocusNavigation::Focusable(TControl& root) {
  std::vector<TControl*> out;
  if (root.Showing()) Collect(root, out);
  return out;
}

TControl* FocusNavigation::Step(TControl& root, TControl* from, int delta) {
  const std::vector<TControl*> all = Focusable(root);
  if (all.empty()) return nullptr;
  const auto at = std::find(all.begin(), all.end(), from);
  const int n = static_cast<int>(all.size());
  if (at == all.end()) return delta > 0 ? all.front() : all.back();
  // A C++ remainder keeps the sign of its dividend, hence the added n: from index 0 of 3 with
  // delta -1, (0 - 1 + 3) % 3 gives 2, the last.
  return all[static_cast<size_t>(((at - all.begin()) + delta % n + n) % n)];
}

TControl* FocusNavigation::Toward(TControl& root, TControl* from, int dx, int dy) {
  const std::vector<TControl*> all = Focusable(root);
  if (all.empty()) return nullptr;
  if (std::find(all.begin(), all.end(), from) == all.end()) return all.front();
  auto centre = [](const TControl* c, int& x, int& y) {
    const Rect r = c->ScreenRect();
    x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  };
  int fx = 0, fy = 0;
  centre(from, fx, fy);
  TControl* best = from;
  long bestCost = std::numeric_limits<long>::max();
  for (TControl* c : all) {
    if (c == from) continue;
    int cx = 0, cy = 0;
    centre(c, cx, cy);
    const long along = static_cast<long>(cx - fx) * dx + static_cast<long>(cy - fy) * dy;
    if (along <= 0) continue;
    const long across = dx != 0 ? std::labs(cy - fy) : std::labs(cx - fx);
    // Within a wide cone that way: a control beside this one is not below it.
    if (across > 2 * along) continue;
    // Going right, a control 100 along and 10 across costs 130 and beats one 60 along and 30
    // across at 150. Equal costs keep the earlier control in tree order.
    const long cost = along + 3 * across;
    if (cost < bestCost) bestCost = cost, best = c;
  }
  return best;
}

}  // namespace varnel::widgets
