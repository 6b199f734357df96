#pragma once

#include <optional>
#include <ostream>

#include "battle/BattleState.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayStore.h"

namespace varnel {

// The replay of the bout being played: begun when the bout is made, one
// entry a step, saved to the replays folder when the bout is left (the
// result, Escape, the window closed). A replay that cannot be saved costs a
// line on standard error and nothing else.
class BoutRecording {
 public:
  void Start(const replay::ReplayHeader& header, const BattleState& state);
  void Step(const TickInput& input, const BattleState& after);
  // A step whose state's hash is known already (an online bout's confirmed tick).
  void StepHashed(const TickInput& input, uint64_t hashAfter);
  // The replay so far, the bout as it stands deciding who won; the recording goes on.
  std::optional<replay::BoutReplay> Snapshot(const BattleState& state) const;
  // Saves the replay, if one was begun; the bout as it stands decides who won.
  void End(const BattleState& state, const replay::ReplayStore& store, std::ostream& err);
  void Cancel() { recorder_.reset(); }
  bool Active() const { return recorder_.has_value(); }

 private:
  std::optional<replay::ReplayRecorder> recorder_;
};

// Who won a bout as it stands.
replay::ReplayOutcome OutcomeOf(const BattleState& state);

}  // namespace varnel
