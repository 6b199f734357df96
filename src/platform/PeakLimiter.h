#pragma once

namespace varnel::platform {

// The last step of the sound mix: a master gain that leaves head-room for
// cues over the tune, then a limiter that keeps every sample under a ceiling
// below full scale. The limiter's gain drops at once where a frame would go
// over and recovers smoothly afterwards, so the rare moment when several cues
// peak together over the tune is turned down instead of clipped.
class PeakLimiter {
 public:
  // gain: the master gain; ceiling: the largest magnitude let through (of
  // full scale 1.0); releaseSeconds: how fast the limiter lets go again.
  PeakLimiter(float gain, float ceiling, int sampleRate, float releaseSeconds = 0.05f);

  // Processes interleaved samples in place.
  void Process(float* samples, int frames, int channels);

  float Gain() const { return gain_; }
  float Ceiling() const { return ceiling_; }

 private:
  float gain_, ceiling_;
  float release_;  // the share of the way back to no reduction, per frame
  float reduction_ = 1.0f;
};

}  // namespace varnel::platform
