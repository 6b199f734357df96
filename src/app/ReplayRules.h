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

// A fingerprint of the rules this build plays by, with these pictures'
// sizes: the hashes of short scripted bouts of every catalogue weapon. Any
// change to the rules that those bouts meet changes it, so a replay from
// another version says so when it no longer matches.
uint64_t RulesFingerprint(const SideArt& art1, const SideArt& art2);

}  // namespace varnel
