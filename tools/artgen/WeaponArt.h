#pragma once

#include "Picture.h"

namespace varnel::artgen {

class WeaponArt {
 public:
  static void Paint(Picture& picture);
};

}  // namespace varnel::artgen
