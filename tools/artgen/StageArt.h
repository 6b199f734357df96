#pragma once

#include "Picture.h"

namespace varnel::artgen {

// NormalBack, the battle stage: a calm, pale sky at the top where the
// health bars and status text sit, hills and a castle at dusk, an arena
// colonnade, and a flagstone floor whose edge is the fighters' foot line.
class StageArt {
 public:
  static void Paint(Picture& picture);
};

}  // namespace varnel::artgen
