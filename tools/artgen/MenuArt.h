/*
 * Paints the pictures of the SystemList, choosing by entry name.
 */
#pragma once

#include "Picture.h"

namespace varnel::artgen {

class MenuArt {
 public:
  static void Paint(Picture& picture);
};

}  // namespace varnel::artgen
