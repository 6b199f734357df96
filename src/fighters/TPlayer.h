#pragma once

#include "platform/TSprite.h"
#include "select/TWeapon.h"

namespace varnel {

// PLACEHOLDER until the fighter work lands: the abstract fighter.
class TPlayer : public TSprite {
 public:
  explicit TPlayer(TSprite* parent) : TSprite(parent) {}
  TWeapon FWeapon;
};

}  // namespace varnel
