#pragma once

#include <cstdint>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "battle/MatchRules.h"
#include "training/TrainingTools.h"

namespace varnel {

// The battle rules, with the match's round around the bout, as the replay
// library's timeline takes them: a replay of rounds plays every round.
struct ReplayRules {
  using State = MatchState;
  using Events = StepEvents;
  static StepEvents Step(MatchState& state, const TickInput& input) {
    const MatchEvents e = StepMatch(state.bout, state.round, input);
    StepEvents events = e.step;
    events.boutOver = e.matchOver;
    return events;
  }
  static uint64_t Hash(const MatchState& state) { return MatchHash(state.bout, state.round); }
  static void Refill(MatchState& state) { RefillHitPoints(state.bout); }
};

}  // namespace varnel
