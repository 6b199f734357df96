#pragma once

#include "Picture.h"

namespace varnel::artgen {

class StageArt {
 public:
  static void Paint(Picture& picture);
};

}  // namespace varnel::artgen
