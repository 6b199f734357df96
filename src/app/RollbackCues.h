#pragma once

#include <cstdint>
#include <vector>

#include "rollback/SessionStats.h"

namespace varnel {

class TDXWaveList;

// Plays an online bout's cues as the rollback session hands them out. A
// start plays the cue at once and keeps its voice under the bout tick and
// cue that made it; a stop (a corrected re-run no longer makes that cue)
// cuts that voice short. A cue both runs make is never started twice: the
// session hands out nothing for it. Voices of confirmed ticks can no longer
// be taken back and are forgotten, so only the prediction window's are kept.
class RollbackCues {
 public:
  explicit RollbackCues(TDXWaveList& waves) : waves_(waves) {}

  void Apply(const rollback::CueAction& action);
  // Every tick up to `tick` is confirmed.
  void Confirmed(int32_t tick);
  // A new bout: its ticks count from 0 again.
  void Clear() { sounding_.clear(); }

 private:
  struct Sounding {
    int32_t tick;
    uint8_t cue;
    int voice;
  };
  TDXWaveList& waves_;
  std::vector<Sounding> sounding_;
};

}  // namespace varnel
