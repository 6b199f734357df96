#pragma once

#include <array>
#include <cstdint>

namespace varnel::rollback {

// What one step of the game tells the session: the cues it started (by the
// game's own small ids, in order) and whether the bout was decided by it.
// A fixed capacity keeps it a plain value the session can keep per tick.
struct StepReport {
  static constexpr int kMaxCues = 8;

  std::array<uint8_t, kMaxCues> cues{};
  uint8_t cueCount = 0;
  bool decided = false;

  void AddCue(uint8_t cue) {
    if (cueCount < kMaxCues) cues[cueCount++] = cue;
  }
  friend bool operator==(const StepReport&, const StepReport&) = default;
};

}  // namespace varnel::rollback
