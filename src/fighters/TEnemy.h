#pragma once

#include "fighters/TPlayer.h"

namespace varnel {

// PLACEHOLDER until the fighter work lands: player 2's fighter.
class TEnemy : public TPlayer {
 public:
  explicit TEnemy(TSprite* parent) : TPlayer(parent) {}
};

}  // namespace varnel
