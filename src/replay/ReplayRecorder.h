#pragma once

#include <cstdint>

#include "battle/TickInput.h"
#include "replay/BoutReplay.h"

namespace varnel::replay {

// Builds a bout's replay while it is played: the bout's first state's hash
// when it is made, then each step's input and the hash after it, and the
// training tools' actions between steps. A bout longer than kMaxTicks keeps
// its first kMaxTicks steps, which still watch and check as a whole replay;
// so does one past kMaxEvents actions, up to the last one kept.
class ReplayRecorder {
 public:
  ReplayRecorder(const ReplayHeader& header, uint64_t initialHash);

  void Record(const TickInput& input, uint64_t hashAfter);
  // `hashBefore`: the bout's hash as the action found it.
  void Act(TrainingAction action, uint64_t hashBefore);
  bool Full() const { return replay_.ticks >= kMaxTicks || replay_.events.size() >= kMaxEvents; }
  uint32_t Ticks() const { return replay_.ticks; }

  // The replay as it stands, with how the bout ended (at its last step;
  // the tools' actions after it are not kept).
  BoutReplay Finish(ReplayOutcome outcome) const;

 private:
  BoutReplay replay_;
  uint64_t lastHash_;
};

}  // namespace varnel::replay
