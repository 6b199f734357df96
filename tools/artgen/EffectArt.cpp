#include "EffectArt.h"

#include "PlainArt.h"

namespace varnel::artgen {

void EffectArt::Paint(Picture& picture) {
  PlainArt::Paint(picture);
}

}  // namespace varnel::artgen
