#pragma once

#include "fighters/TPartSprite.h"

namespace varnel {

// The head: a hurt box with a normal and a hurt face.
// A class of its own only so the part has its own type; code finds it
// through the fighter's field.
class THeadSprite : public TPartSprite {
 public:
  using TPartSprite::TPartSprite;
};

}  // namespace varnel
