#pragma once

#include <cstdint>

#include "battle/TickInput.h"

namespace varnel::rollback {

// Running figures of one bout's rollback session, for the indicator, the
// trace and the tests' report.
struct SessionStats {
  int64_t steps = 0;       // ticks run for the first time
  int64_t stalls = 0;      // frames waited because the prediction window was full
  int64_t syncSkips = 0;   // frames waited to let the other side catch up
  int64_t rollbacks = 0;   // frames that restored an earlier state
  int64_t rerunTicks = 0;  // ticks run again, summed over all rollbacks
  int maxRollback = 0;     // deepest rollback, in ticks
  int lastRollback = 0;    // ticks run again during the newest frame

  double MeanRollback() const { return rollbacks == 0 ? 0 : static_cast<double>(rerunTicks) / rollbacks; }
};

// One cue to start or to cut short, with the bout tick whose step started it.
struct CueAction {
  enum class Kind : uint8_t { kStart, kStop };
  Kind kind = Kind::kStart;
  uint8_t cue = 0;
  int32_t tick = 0;
  friend bool operator==(const CueAction&, const CueAction&) = default;
};

// A tick whose inputs of both players are known, with its final state's hash
// and those inputs (what a replay of the bout keeps).
struct ConfirmedTick {
  int32_t tick = 0;
  uint64_t hash = 0;
  bool decided = false;
  TickInput input;
};

}  // namespace varnel::rollback
