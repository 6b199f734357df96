#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "battle/Battle.h"
#include "battle/MatchRules.h"
#include "rollback/MatchGame.h"
#include "rollback/RollbackSession.h"
#include "session/TWeapon.h"

namespace varnel {

// The running bout: its state, the two weapon records it was made from (the
// names the status line and the trace show), and the step the battle screen
// runs once a tick. With a sync-test depth N every tick also goes through
// the rollback session's sync test, which after each step restores the
// state of N steps earlier and runs them again through the same rollback
// the online bout uses: it must end on the hash the bout has. The events
// are the bout's own step's, so no cue sounds twice.
class BoutSession {
 public:
  static constexpr int kMaxSyncTestDepth = rollback::kMaxPrediction;

  // A first difference found by the sync test.
  struct Mismatch {
    uint32_t tick;  // the bout tick whose re-run differed (1 = after the first step)
    uint64_t played, rerun;
  };

  // A new bout between these records, drawn with these pictures' sizes,
  // under these match rules (a single bout unless rounds are asked for).
  void Start(const TWeapon& player1, const TWeapon& player2, const SideArt& art1, const SideArt& art2,
             const MatchRules& rules = {});
  // One tick of the match: the bout's step (and the round's); the events'
  // boutOver says the match is decided. LastTick says more.
  StepEvents Step(const TickInput& input);
  // The hash of the bout and its round (the bout's own under single rules).
  uint64_t MatchHash() const { return varnel::MatchHash(State, Round); }
  // Puts the bout into another state with these last controls (the training
  // mode's load state and hit-point refill); the sync test starts over from
  // it, since the steps before it no longer lead here.
  void Restore(const BattleState& state, const TickInput& last);

  BattleState State;
  // The round around the bout.
  RoundState Round = NewRounds(MatchRules{});
  // What the last tick did to the match.
  MatchEvents LastTick;
  TWeapon Records[2];
  // The controls of the last step (none before the first).
  TickInput LastInput;
  // 0 (off) or 1..kMaxSyncTestDepth.
  int SyncTestDepth = 0;
  std::optional<Mismatch> FirstMismatch;

 private:
  void SyncTest(const TickInput& input);

  // The sync test's session, from the bout's start or its last restore.
  std::optional<rollback::RollbackSession<rollback::MatchGame>> syncTest_;
};

}  // namespace varnel
