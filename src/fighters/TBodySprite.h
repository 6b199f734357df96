#pragma once

#include "fighters/TPartSprite.h"

namespace varnel {

// The torso: a hurt box, and the picture that becomes the fallen body.
// A class of its own only so the part has its own type; code finds it
// through the fighter's field.
class TBodySprite : public TPartSprite {
 public:
  using TPartSprite::TPartSprite;
};

}  // namespace varnel
