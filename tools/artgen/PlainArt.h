#pragma once

#include "Picture.h"

namespace varnel::artgen {

// A framed box with the item's name in every pattern: what a picture looks
// like before it has art of its own.
class PlainArt {
 public:
  static void Paint(Picture& picture);
};

}  // namespace varnel::artgen
