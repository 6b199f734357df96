#pragma once

#include <cstdint>
#include <vector>

namespace varnel::artgen {

// The four sound cues, synthesised. Each returns interleaved 16-bit samples
// of exactly the length its wave item must have.
class CueSynth {
 public:
  // "OK": a bright two-note chime for menu confirmations (stereo, 22050 Hz).
  static std::vector<int16_t> Ok();
  // "MagicHit": a sparkling magical burst (mono, 11025 Hz).
  static std::vector<int16_t> MagicHit();
  // "Hit": a sharp metallic blade strike (stereo, 11025 Hz).
  static std::vector<int16_t> Hit();
  // "Start": a bout-opening gong (mono, 22050 Hz).
  static std::vector<int16_t> Start();

  // Float frames (one vector per channel) to 16-bit: scaled to a safe peak,
  // with short fades at both ends so the cue starts and stops without a click.
  static std::vector<int16_t> Finish(std::vector<std::vector<double>>& channels, int rate, double peak);
};

}  // namespace varnel::artgen
