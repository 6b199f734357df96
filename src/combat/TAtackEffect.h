#pragma once

#include <cstdint>

#include "combat/TEffect.h"

namespace varnel {

class TCollision;

// The slash of a melee attack, a child of the attacking fighter, with its hit
// box as its own child. Only CreateAttackEffect makes one; the attack
// switches its pattern and kills it, which frees the box with it.
class TAtackEffect : public TEffect {
 public:
  using TEffect::TEffect;

  // Hit points the box takes from the opponent.
  int32_t FDamage = 0;
  TCollision* FCollision = nullptr;
};

}  // namespace varnel
