#include "session/BoutSession.h"

#include <algorithm>

namespace varnel {

namespace {

FighterDef DefOf(const TWeapon& w) {
  return FighterDef{w.Index, w.Category, w.Power, w.Size, w.Special};
}

}  // namespace

void BoutSession::Start(const TWeapon& player1, const TWeapon& player2, const SideArt& art1,
                        const SideArt& art2, const MatchRules& rules) {
  Records[0] = player1;
  Records[1] = player2;
  BattleDef def;
  def.fighters[0] = DefOf(player1);
  def.fighters[1] = DefOf(player2);
  def.art[0] = art1;
  def.art[1] = art2;
  State = NewBout(def);
  Round = NewRounds(rules);
  LastTick = MatchEvents{};
  LastInput = TickInput{};
  syncTest_.reset();
}

StepEvents BoutSession::Step(const TickInput& input) {
  if (SyncTestDepth > 0 && !FirstMismatch) SyncTest(input);
  LastTick = StepMatch(State, Round, input);
  StepEvents events = LastTick.step;
  events.boutOver = LastTick.matchOver;
  LastInput = input;
  if (syncTest_ && !FirstMismatch) {
    // Played here and run again there: the two must hash alike.
    const auto& m = syncTest_->SyncTestMismatch();
    const uint64_t played = MatchHash(), there = rollback::MatchGame::Hash(syncTest_->Current());
    if (m)
      FirstMismatch = Mismatch{static_cast<uint32_t>(m->tick), m->played, m->rerun};
    else if (played != there)
      FirstMismatch = Mismatch{static_cast<uint32_t>(syncTest_->Tick()), played, there};
  }
  return events;
}

void BoutSession::Restore(const BattleState& state, const TickInput& last) {
  State = state;
  LastInput = last;
  syncTest_.reset();
}

// The tick through the sync test: from the bout's start or its last restore;
// a state changed from outside in between is what the test must catch, so
// the session is told of it (its saved states stay as they were).
void BoutSession::SyncTest(const TickInput& input) {
  using SyncSession = rollback::RollbackSession<rollback::MatchGame>;
  const MatchState now{State, Round};
  if (!syncTest_)
    syncTest_.emplace(now, SyncSession::Config{0, 0, SyncTestDepth});
  else if (rollback::MatchGame::Hash(syncTest_->Current()) != rollback::MatchGame::Hash(now))
    syncTest_->ChangedOutside(now);
  syncTest_->AdvanceSyncTest(input);
}

}  // namespace varnel
