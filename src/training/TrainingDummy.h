#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/BattleState.h"
#include "battle/TickInput.h"
#include "cpu/BattleBrain.h"

namespace varnel {

// Who moves player 2 in training. By default its usual controls (the pad,
// or a CPU given on the command line); else it stands, plays the CPU at a
// level, records, or plays back what was recorded on a loop. While it
// records, player 1's controls move it and player 1 stands; a recording
// stops after kMaxRecording steps or when asked, and then plays back.
class TrainingDummy {
 public:
  enum class Mode : uint8_t { Usual, Stand, Cpu, Record, Playback };
  // Ten seconds of steps.
  static constexpr int kMaxRecording = 600;

  // Starts or stops a recording.
  void ToggleRecording();
  // The next mode of the cycle: usual, stand, CPU 1..5, playback (once a
  // recording exists), usual. A CPU is made with `seed`.
  void NextMode(uint64_t seed);
  // The bout was put back to a saved state: playback starts over and a CPU
  // forgets what it saw (made again from its seed).
  void Restart();
  void Clear();

  // Changes this step's controls as the mode says, given the bout as it
  // stands and the last step's controls.
  void Drive(TickInput& input, const BattleState& state, const TickInput& last);

  Mode GetMode() const { return mode_; }
  int CpuLevel() const { return mode_ == Mode::Cpu ? level_ : 0; }
  uint64_t CpuSeed() const { return seed_; }
  int Recorded() const { return static_cast<int>(recording_.size()); }
  // Steps into the loop, and the recording itself.
  int PlaybackAt() const { return at_; }
  const std::vector<Controls>& Recording() const { return recording_; }

 private:
  void MakeCpu();

  Mode mode_ = Mode::Usual;
  int level_ = 0;
  uint64_t seed_ = 0;
  std::unique_ptr<BattleBrain> cpu_;
  std::vector<Controls> recording_;
  int at_ = 0;
};

}  // namespace varnel
