#pragma once

#include <cstdint>

#include "battle/MatchRules.h"
#include "rollback/StepReport.h"

namespace varnel::rollback {

// The battle core with its rounds as the rollback session's game: the bout
// and its round, one match tick, their hash (the sync test's game: it checks
// the whole of what a tick changes).
struct MatchGame {
  using State = MatchState;

  static StepReport Step(State& state, const TickInput& input) {
    MatchEvents events = StepMatch(state.bout, state.round, input);
    StepReport report;
    for (int i = 0; i < events.step.cueCount; ++i) report.AddCue(static_cast<uint8_t>(events.step.cues[i]));
    report.decided = events.matchOver;
    return report;
  }
  static uint64_t Hash(const State& state) { return MatchHash(state.bout, state.round); }
};

}  // namespace varnel::rollback
