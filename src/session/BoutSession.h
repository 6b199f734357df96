#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "battle/Battle.h"
#include "rollback/BattleGame.h"
#include "rollback/RollbackSession.h"
#include "session/TWeapon.h"

namespace varnel {

// The running bout: its state, the two weapon records it was made from (the
// names the status line and the trace show), and the step the battle screen
// runs once a tick. With a sync-test depth N the steps go through the
// rollback session's sync test: after every step it restores the state of N
// steps earlier and runs them again, which must give the same hash; the
// events of those re-run steps are dropped, so no cue sounds twice.
class BoutSession {
 public:
  static constexpr int kMaxSyncTestDepth = rollback::kMaxPrediction;

  // A first difference found by the sync test.
  struct Mismatch {
    uint32_t tick;  // the bout tick whose re-run differed (1 = after the first step)
    uint64_t played, rerun;
  };

  // A new bout between these records, drawn with these pictures' sizes.
  void Start(const TWeapon& player1, const TWeapon& player2, const SideArt& art1, const SideArt& art2);
  // One tick of the bout.
  StepEvents Step(const TickInput& input);
  // Puts the bout into another state with these last controls (the training
  // mode's load state and hit-point refill); the sync test starts over from
  // it, since the steps before it no longer lead here.
  void Restore(const BattleState& state, const TickInput& last);

  BattleState State;
  TWeapon Records[2];
  // The controls of the last step (none before the first).
  TickInput LastInput;
  // 0 (off) or 1..kMaxSyncTestDepth.
  int SyncTestDepth = 0;
  std::optional<Mismatch> FirstMismatch;

 private:
  // The sync test's session, from the bout's start or its last restore.
  std::optional<rollback::RollbackSession<rollback::BattleGame>> syncTest_;
};

}  // namespace varnel
