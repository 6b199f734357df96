#pragma once

#include <cstdint>

#include "battle/TickInput.h"
#include "replay/BoutReplay.h"

namespace varnel::replay {

// Builds a bout's replay while it is played: the bout's first state's hash
// when it is made, then each step's input and the hash after it. A bout
// longer than kMaxTicks keeps its first kMaxTicks steps, which still watch
// and check as a whole replay.
class ReplayRecorder {
 public:
  ReplayRecorder(const ReplayHeader& header, uint64_t initialHash);

  void Record(const TickInput& input, uint64_t hashAfter);
  bool Full() const { return replay_.ticks >= kMaxTicks; }
  uint32_t Ticks() const { return replay_.ticks; }

  // The replay as it stands, with how the bout ended.
  BoutReplay Finish(ReplayOutcome outcome) const;

 private:
  BoutReplay replay_;
  uint64_t lastHash_;
};

}  // namespace varnel::replay
