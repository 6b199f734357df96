#include "FighterArt.h"

#include "PlainArt.h"

namespace varnel::artgen {

void FighterArt::Paint(Picture& picture) {
  PlainArt::Paint(picture);
}

}  // namespace varnel::artgen
