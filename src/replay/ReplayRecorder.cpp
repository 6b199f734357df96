#include "replay/ReplayRecorder.h"

namespace varnel::replay {

ReplayRecorder::ReplayRecorder(const ReplayHeader& header, uint64_t initialHash) : lastHash_(initialHash) {
  replay_.header = header;
  // A match of rounds needs the version that keeps its rules.
  if (header.roundsToWin != 0) replay_.version = kFirstVersionWithRounds;
  replay_.marks.push_back(initialHash);
}

void ReplayRecorder::Record(const TickInput& input, uint64_t hashAfter) {
  if (Full()) return;
  for (int p = 0; p < 2; ++p) AppendControls(replay_.runs[p], input.player[p]);
  ++replay_.ticks;
  lastHash_ = hashAfter;
  if (replay_.ticks % kMarkInterval == 0) replay_.marks.push_back(hashAfter);
}

void ReplayRecorder::Act(TrainingAction action, uint64_t hashBefore) {
  if (Full()) return;
  replay_.events.push_back({replay_.ticks, action, action == TrainingAction::kSave ? 0 : hashBefore});
}

BoutReplay ReplayRecorder::Finish(ReplayOutcome outcome) const {
  BoutReplay done = replay_;
  done.header.outcome = outcome;
  // Actions after the last step change nothing the replay shows.
  while (!done.events.empty() && done.events.back().tick == done.ticks) done.events.pop_back();
  if (done.ticks % kMarkInterval != 0) done.marks.push_back(lastHash_);
  return done;
}

}  // namespace varnel::replay
