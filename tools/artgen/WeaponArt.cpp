#include "WeaponArt.h"

#include "PlainArt.h"

namespace varnel::artgen {

void WeaponArt::Paint(Picture& picture) {
  PlainArt::Paint(picture);
}

}  // namespace varnel::artgen
