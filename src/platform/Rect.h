#pragma once

namespace varnel {

// A rectangle with its right and bottom edges excluded, as sprites and
// buttons use it.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // Overlap with a positive area: boxes that only touch do not overlap.
  bool Overlaps(const Rect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace varnel
