#pragma once

#include "combat/TEffect.h"

namespace varnel {

// Player 2's magic shot, the mirror of player 1's: from the left edge of
// Enemy's weapon part it flies left at leg height until it touches player 1
// or leaves the screen. While it flies Enemy cannot fire.
class TEnemyMagicEffect : public TEffect {
 public:
  explicit TEnemyMagicEffect(TSprite* parent);

  void OnCollide(TSprite* other, bool& done) override;
  // Flight, leaving the screen, then the collision pass.
  void Advance(int moveCount) override;
};

}  // namespace varnel
