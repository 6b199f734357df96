#pragma once

#include "fighters/TPartSprite.h"

namespace varnel {

// The sword, or the knife hand of a knife fighter.
// A class of its own only so the part has its own type; code finds it
// through the fighter's field.
class TWeaponSprite : public TPartSprite {
 public:
  using TPartSprite::TPartSprite;
};

}  // namespace varnel
