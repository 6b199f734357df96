/*
 * Applies one gain to all channels of a frame, so limiting keeps their balance. The reduction
 * carries over between Process calls, so consecutive blocks join smoothly.
 */
#include "platform/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace varnel::platform {

// At 48000 Hz and 0.05 s, release_ is 1 - exp(-1/2400), about 0.0004 per frame.
PeakLimiter::PeakLimiter(float gain, float ceiling, int sampleRate, float releaseSeconds)
    : gain_(gain),
      ceiling_(ceiling),
      release_(1.0f - std::exp(-1.0f / (std::max(1, sampleRate) * std::max(1e-4f, releaseSeconds)))) {}

void PeakLimiter::Process(float* samples, int frames, int channels) {
  for (int f = 0; f < frames; ++f) {
    float* frame = samples + static_cast<long>(f) * channels;
    float peak = 0.0f;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
    peak *= gain_;
    reduction_ += (1.0f - reduction_) * release_;
    // Floats would creep toward 1 for ever; the last step is taken at once.
    if (reduction_ > 0.9999f) reduction_ = 1.0f;
    // Checked after the recovery step, so that step cannot lift this frame over: peak 2 under
    // ceiling 0.9 gives 0.45.
    if (peak * reduction_ > ceiling_) reduction_ = ceiling_ / peak;
    const float g = gain_ * reduction_;
    for (int c = 0; c < channels; ++c) frame[c] = std::clamp(frame[c] * g, -ceiling_, ceiling_);
  }
}

}  // namespace varnel::platform
