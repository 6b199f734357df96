#pragma once

#include "combat/TEffect.h"

namespace varnel {

// Player 1's magic shot: fired by Mine's downward attack at leg height, it
// flies right under the engine root, independent of its caster, until it
// touches player 2 or leaves the screen. While it flies Mine cannot fire.
class TMineMagicEffect : public TEffect {
 public:
  // Placed with its right edge at the right edge of Mine's weapon part.
  explicit TMineMagicEffect(TSprite* parent);

  void OnCollide(TSprite* other, bool& done) override;
  // Flight, leaving the screen, then the collision pass.
  void Advance(int moveCount) override;
};

}  // namespace varnel
