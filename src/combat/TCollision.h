#pragma once

#include "platform/TSprite.h"

namespace varnel {

// The invisible hit box of an attack effect. Each frame it looks through the
// tree for the opponent's torso or head and hands a find to MeleeHit; every
// other sprite, its own fighter's parts included, is ignored.
class TCollision : public TSprite {
 public:
  // Starts with no size; the factory gives it one.
  using TSprite::TSprite;

  // The melee hit filter.
  void OnCollide(TSprite* other, bool& done) override;
  // One collision pass per frame; the move count does not matter.
  void Advance(int moveCount) override;
};

}  // namespace varnel
