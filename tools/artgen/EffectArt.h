/*
 * Paints attack-effect pictures pattern by pattern, picking the painter by entry name.
 */
#pragma once

#include "Picture.h"

namespace varnel::artgen {

class EffectArt {
 public:
  static void Paint(Picture& picture);
};

}  // namespace varnel::artgen
