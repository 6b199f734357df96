#pragma once

#include "rollback/BattleGame.h"

namespace varnel {

// The rules an online bout steps with: the battle core's, as the rollback
// session takes them. The step is a seam: a test program puts a changed step
// in (a build whose rules left the game's) to see two sides that disagree
// found out; the game itself never changes it.
struct OnlineRules {
  using State = BattleState;
  using StepFunction = rollback::StepReport (*)(BattleState&, const TickInput&);
  static inline StepFunction step = &rollback::BattleGame::Step;

  static rollback::StepReport Step(BattleState& state, const TickInput& input) { return step(state, input); }
  static uint64_t Hash(const BattleState& state) { return rollback::BattleGame::Hash(state); }
};

}  // namespace varnel
