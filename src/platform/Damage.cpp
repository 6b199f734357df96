#include "platform/Damage.h"

#include <algorithm>
#include <cstdint>

namespace varnel {
namespace {

int64_t Area(const Rect& r) {
  return static_cast<int64_t>(r.Width()) * r.Height();
}

Rect Union(const Rect& a, const Rect& b) {
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Two rectangles are kept as one when their union wastes little: no more than
// what they share plus a small margin (the parts of one fighter, a line of text).
bool WorthMerging(const Rect& a, const Rect& b) {
  constexpr int64_t kSlack = 32 * 32;
  return Area(Union(a, b)) <= Area(a) + Area(b) + kSlack;
}

}  // namespace

void Damage::Add(const Rect& added) {
  if (added.Width() <= 0 || added.Height() <= 0) return;
  Rect r = added;
  // Merging can make a rectangle that is worth merging with another one, so
  // go round until nothing more merges.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects_.size(); ++i) {
      if (!WorthMerging(rects_[i], r)) continue;
      r = Union(rects_[i], r);
      rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
      merged = true;
      break;
    }
    if (!merged && rects_.size() >= kMaxRects) {
      // Full: join the rectangle whose union grows least.
      auto growth = [&](const Rect& e) { return Area(Union(e, r)) - Area(e); };
      auto best = std::min_element(rects_.begin(), rects_.end(),
                                   [&](const Rect& a, const Rect& b) { return growth(a) < growth(b); });
      r = Union(*best, r);
      rects_.erase(best);
      merged = true;
    }
  }
  rects_.push_back(r);
}

void Damage::SetAll(const Rect& bounds) {
  rects_.clear();
  Add(bounds);
}

}  // namespace varnel
