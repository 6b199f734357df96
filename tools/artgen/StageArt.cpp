#include "StageArt.h"

#include "PlainArt.h"

namespace varnel::artgen {

void StageArt::Paint(Picture& picture) {
  PlainArt::Paint(picture);
}

}  // namespace varnel::artgen
