#pragma once

#include <optional>
#include <ostream>

#include "battle/BattleState.h"
#include "battle/MatchRules.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayStore.h"

namespace varnel {

// The replay of the bout being played: begun when the bout is made, one
// entry a step, saved to the replays folder when the bout is left (the
// result, Escape, the window closed). A replay that cannot be saved costs a
// line on standard error and nothing else.
class BoutRecording {
 public:
  void Start(const replay::ReplayHeader& header, const BattleState& state, const RoundState& round);
  void Step(const TickInput& input, const BattleState& after, const RoundState& round);
  // A training tool's action on the bout, between two steps.
  // `replaced`: the bout's hash as the action found it.
  void Act(replay::TrainingAction action, uint64_t replaced = 0) {
    if (recorder_) recorder_->Act(action, replaced);
  }
  // A step whose state's hash is known already (an online bout's confirmed
  // tick); `shown` is the bout as this side knows it, for who won.
  void StepHashed(const TickInput& input, uint64_t hashAfter, const BattleState& shown);
  // The replay so far, the bout as it stands deciding who won; the recording goes on.
  std::optional<replay::BoutReplay> Snapshot(const BattleState& state) const;
  // Saves the replay, if one was begun; the bout as its last step left it
  // decides who won (a training tool's action after it is not in the replay).
  void End(const replay::ReplayStore& store, std::ostream& err);
  void Cancel() { recorder_.reset(); }
  bool Active() const { return recorder_.has_value(); }

 private:
  std::optional<replay::ReplayRecorder> recorder_;
  replay::ReplayOutcome outcome_ = replay::ReplayOutcome::kUndecided;
};

// Who won a bout as it stands.
replay::ReplayOutcome OutcomeOf(const BattleState& state);
// Under round rules, by the rounds won once the match is decided.
replay::ReplayOutcome OutcomeOf(const BattleState& state, const RoundState& round);

}  // namespace varnel
