#pragma once

#include <cstddef>
#include <vector>

#include "platform/Rect.h"

namespace varnel {

// Where a surface has changed: a short list of rectangles. Rectangles that
// overlap or nearly touch are merged, and the list never grows past a
// handful, so keeping it costs next to nothing per draw; what is listed may
// be a little more than what changed, never less.
class Damage {
 public:
  static constexpr size_t kMaxRects = 16;

  // Adds a rectangle (already clipped; an empty one is ignored).
  void Add(const Rect& r);
  // Everything inside the bounds has changed.
  void SetAll(const Rect& bounds);
  void Clear() { rects_.clear(); }

  bool Empty() const { return rects_.empty(); }
  const std::vector<Rect>& Rects() const { return rects_; }

 private:
  std::vector<Rect> rects_;
};

}  // namespace varnel
