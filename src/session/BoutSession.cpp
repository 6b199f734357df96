#include "session/BoutSession.h"

#include <algorithm>

namespace varnel {

namespace {

FighterDef DefOf(const TWeapon& w) {
  return FighterDef{w.Index, w.Category, w.Power, w.Size, w.Special};
}

}  // namespace

void BoutSession::Start(const TWeapon& player1, const TWeapon& player2, const SideArt& art1,
                        const SideArt& art2) {
  Records[0] = player1;
  Records[1] = player2;
  BattleDef def;
  def.fighters[0] = DefOf(player1);
  def.fighters[1] = DefOf(player2);
  def.art[0] = art1;
  def.art[1] = art2;
  State = NewBout(def);
  LastInput = TickInput{};
  syncTest_.reset();
}

StepEvents BoutSession::Step(const TickInput& input) {
  LastInput = input;
  if (SyncTestDepth <= 0) return varnel::Step(State, input);
  // From the bout's start or its last Restore; a state changed from outside
  // in between is what the test must catch, so the session is told of it.
  using SyncSession = rollback::RollbackSession<rollback::BattleGame>;
  if (!syncTest_)
    syncTest_.emplace(State, SyncSession::Config{0, 0, SyncTestDepth});
  else if (Hash(syncTest_->Current()) != Hash(State))
    syncTest_->ChangedOutside(State);
  const auto& r = syncTest_->AdvanceSyncTest(input);
  State = syncTest_->Current();
  StepEvents events;
  for (const rollback::CueAction& cue : r.cues) events.Cue(static_cast<BattleCue>(cue.cue));
  events.boutOver = syncTest_->StepDecided(syncTest_->Tick() - 1);
  if (const auto& m = syncTest_->SyncTestMismatch(); m && !FirstMismatch)
    FirstMismatch = Mismatch{static_cast<uint32_t>(m->tick), m->played, m->rerun};
  return events;
}

void BoutSession::Restore(const BattleState& state, const TickInput& last) {
  State = state;
  LastInput = last;
  syncTest_.reset();
}

}  // namespace varnel
