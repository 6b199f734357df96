/*
 * Paints the fighter's body parts and sword, picked by entry name.
 */
#pragma once

#include "Picture.h"

namespace varnel::artgen {

class FighterArt {
 public:
  static void Paint(Picture& picture);
};

}  // namespace varnel::artgen
