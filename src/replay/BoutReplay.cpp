/*
 * Converts between controls step by step and controls as runs, and works out which steps carry a
 * state hash.
 */
#include "replay/BoutReplay.h"

namespace varnel::replay {

// Step 0 and each full interval have a mark, and a last step between intervals adds one: 150 ticks
// give 2 + 1 + 1 = 4, at 0, 60, 120 and 150.
size_t BoutReplay::MarkCount(uint32_t ticks) {
  return ticks / kMarkInterval + 1 + (ticks % kMarkInterval != 0 ? 1 : 0);
}

uint32_t BoutReplay::MarkTick(size_t i) const {
  uint32_t tick = static_cast<uint32_t>(i) * kMarkInterval;
  return tick < ticks ? tick : ticks;
}

std::optional<uint64_t> BoutReplay::MarkAt(uint32_t tick) const {
  // MarkCount is at least 1, so once the sizes agree back() has an element to return.
  if (tick > ticks || marks.size() != MarkCount(ticks)) return std::nullopt;
  if (tick == ticks) return marks.back();
  if (tick % kMarkInterval != 0) return std::nullopt;
  return marks[tick / kMarkInterval];
}

std::vector<TickInput> BoutReplay::Inputs() const {
  std::vector<TickInput> inputs(ticks);
  for (int p = 0; p < 2; ++p) {
    size_t at = 0;
    for (const ControlRun& run : runs[p]) {
      for (uint32_t i = 0; i < run.length && at < inputs.size(); ++i) inputs[at++].player[p] = run.controls;
    }
  }
  return inputs;
}

void AppendControls(std::vector<ControlRun>& runs, Controls controls) {
  if (!runs.empty() && runs.back().controls == controls) {
    ++runs.back().length;
  } else {
    runs.push_back({controls, 1});
  }
}

}  // namespace varnel::replay
