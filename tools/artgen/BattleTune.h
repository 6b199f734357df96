#pragma once

#include <vector>

namespace varnel::artgen {

// The battle loop: a small sequencer and synthesiser for drums, bass, an
// arpeggio and a lead over a minor chord progression. The score is a whole
// number of bars; whatever rings past the last bar (note tails, echoes) is
// folded back onto the start, so the loop joins without a click or a gap.
class BattleTune {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kStep = 4410;  // one sixteenth at 150 beats a minute
  static constexpr int kBars = 32;
  static constexpr int kFrames = kBars * 16 * kStep;

  // Renders the whole loop: kFrames stereo frames in [-1, 1].
  static void Render(std::vector<float>& left, std::vector<float>& right);
};

}  // namespace varnel::artgen
