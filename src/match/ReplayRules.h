#pragma once

#include <cstdint>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "training/TrainingTools.h"

namespace varnel {

// The battle rules as the replay library's timeline takes them.
struct ReplayRules {
  using State = BattleState;
  using Events = StepEvents;
  static StepEvents Step(BattleState& state, const TickInput& input) { return varnel::Step(state, input); }
  static uint64_t Hash(const BattleState& state) { return varnel::Hash(state); }
  static void Refill(BattleState& state) { RefillHitPoints(state); }
};

}  // namespace varnel
