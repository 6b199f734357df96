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
