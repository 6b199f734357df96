#pragma once

#include <cstdint>

#include "battle/Battle.h"
#include "rollback/StepReport.h"

namespace varnel::rollback {

// The battle core as the rollback session's game: the bout's state, its step
// (cues by BattleCue's value) and its hash.
struct BattleGame {
  using State = BattleState;

  static StepReport Step(State& state, const TickInput& input) {
    StepEvents events = varnel::Step(state, input);
    StepReport report;
    for (int i = 0; i < events.cueCount; ++i) report.AddCue(static_cast<uint8_t>(events.cues[i]));
    report.decided = events.boutOver;
    return report;
  }
  static uint64_t Hash(const State& state) { return varnel::Hash(state); }
};

}  // namespace varnel::rollback
