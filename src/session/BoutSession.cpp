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
  steps_ = 0;
}

StepEvents BoutSession::Step(const TickInput& input) {
  if (SyncTestDepth > 0) ring_[steps_ % kMaxSyncTestDepth] = Saved{State, input};
  StepEvents events = varnel::Step(State, input);
  LastInput = input;
  ++steps_;
  if (SyncTestDepth > 0 && !FirstMismatch) SyncTest();
  return events;
}

void BoutSession::Restore(const BattleState& state, const TickInput& last) {
  State = state;
  LastInput = last;
  steps_ = 0;
}

// Re-runs the last min(N, steps) steps from their saved state.
void BoutSession::SyncTest() {
  const uint32_t depth = std::min<uint32_t>(static_cast<uint32_t>(SyncTestDepth), steps_);
  const uint32_t first = steps_ - depth;
  BattleState rerun = ring_[first % kMaxSyncTestDepth].before;
  for (uint32_t i = first; i < steps_; ++i) varnel::Step(rerun, ring_[i % kMaxSyncTestDepth].input);
  const uint64_t played = Hash(State), again = Hash(rerun);
  if (played != again) FirstMismatch = Mismatch{steps_, played, again};
}

}  // namespace varnel
