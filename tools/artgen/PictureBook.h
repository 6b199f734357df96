#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Picture.h"

namespace varnel::artgen {

// Paints one pattern of a picture on a canvas of the pattern's size, which
// arrives filled with the picture's transparent key.
using PatternPainter = std::function<void(Canvas& pattern, int k)>;

// All 42 pictures of the four lists, painted in catalogue order.
class PictureBook {
 public:
  static std::vector<Picture> Build();
  // The picture of a list by item name; aborts when there is none.
  static const Picture& Find(const std::vector<Picture>& book, const std::string& list,
                             const std::string& name);
  // Paints each pattern of a picture into its cell, so no painting can
  // spill into a neighbouring pattern or a skip column.
  static void PaintPatterns(Picture& picture, const PatternPainter& painter);
};

}  // namespace varnel::artgen
