#pragma once

#include "fighters/TPlayer.h"

namespace varnel {

// PLACEHOLDER until the fighter work lands: player 1's fighter.
class TMine : public TPlayer {
 public:
  explicit TMine(TSprite* parent) : TPlayer(parent) {}
};

}  // namespace varnel
