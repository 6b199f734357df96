#include "CueSynth.h"

#include <algorithm>
#include <cmath>

#include "Rng.h"
#include "SvFilter.h"

namespace varnel::artgen {
namespace {

constexpr double kTau = 6.283185307179586;

// Frame counts fixed by the wave items (data bytes / block size).
constexpr int kOkFrames = 88216 / 4;
constexpr int kMagicFrames = 8142 / 2;
constexpr int kHitFrames = 12328 / 4;
constexpr int kStartFrames = 51792 / 2;

// A struck bell: inharmonic partials, each with its own decay.
double Bell(double t, double f, double decay) {
  if (t < 0) return 0;
  static const double kRatio[] = {1.0, 2.0, 3.01, 4.18, 5.43};
  static const double kGain[] = {1.0, 0.45, 0.22, 0.12, 0.06};
  double s = 0;
  for (int i = 0; i < 5; ++i)
    s += kGain[i] * std::sin(kTau * f * kRatio[i] * t) * std::exp(-t * (1 + i) / decay);
  double attack = std::min(1.0, t / 0.002);
  return s * attack;
}

}  // namespace

std::vector<int16_t> CueSynth::Finish(std::vector<std::vector<double>>& channels, int rate, double peak) {
  const size_t frames = channels[0].size();
  double top = 1e-9;
  for (auto& ch : channels)
    for (double v : ch) top = std::max(top, std::fabs(v));
  const size_t fadeIn = static_cast<size_t>(rate * 0.002), fadeOut = static_cast<size_t>(rate * 0.012);
  std::vector<int16_t> out(frames * channels.size());
  for (size_t i = 0; i < frames; ++i) {
    double g = peak / top;
    if (i < fadeIn) g *= static_cast<double>(i) / fadeIn;
    if (i + fadeOut >= frames) g *= static_cast<double>(frames - 1 - i) / fadeOut;
    for (size_t c = 0; c < channels.size(); ++c)
      out[i * channels.size() + c] =
          static_cast<int16_t>(std::lround(std::clamp(channels[c][i] * g, -1.0, 1.0) * 32767));
  }
  return out;
}

std::vector<int16_t> CueSynth::Ok() {
  const int rate = 22050;
  std::vector<std::vector<double>> ch(2, std::vector<double>(kOkFrames));
  for (int i = 0; i < kOkFrames; ++i) {
    double t = static_cast<double>(i) / rate;
    // E6 then A6 a moment later, each a little to one side, with a soft
    // echo of the pair on the other side.
    double a = Bell(t, 1318.5, 0.22), b = Bell(t - 0.075, 1760.0, 0.26);
    double ea = Bell(t - 0.16, 1318.5, 0.22), eb = Bell(t - 0.235, 1760.0, 0.26);
    ch[0][i] = 0.75 * a + 0.45 * b + 0.12 * ea + 0.22 * eb;
    ch[1][i] = 0.45 * a + 0.75 * b + 0.22 * ea + 0.12 * eb;
  }
  return Finish(ch, rate, 0.7);
}

std::vector<int16_t> CueSynth::MagicHit() {
  const int rate = 11025;
  std::vector<std::vector<double>> ch(1, std::vector<double>(kMagicFrames));
  Rng rng(0x5EED1);
  SvFilter filter;
  double phase = 0, phase2 = 0;
  for (int i = 0; i < kMagicFrames; ++i) {
    double t = static_cast<double>(i) / rate;
    double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.11);
    // Noise swept down through a band-pass: the burst.
    filter.Set(3200 * std::exp(-t * 6) + 300, rate, 3.0);
    filter.Run(rng.Signed());
    // A rising, warbling tone and its fifth: the magic.
    double f = 520 + 1500 * (1 - std::exp(-t * 14)) + 60 * std::sin(kTau * 31 * t);
    phase += kTau * f / rate;
    phase2 += kTau * f * 1.5 / rate;
    double tone = std::sin(phase + 1.8 * std::sin(phase * 2.01)) * 0.5 + 0.3 * std::sin(phase2);
    // Sparkles: short high blips scattered through the tail.
    double sparkle = 0;
    for (int k = 0; k < 6; ++k) {
      double start = 0.03 + 0.045 * k, dt = t - start;
      if (dt > 0 && dt < 0.05)
        sparkle += std::sin(kTau * (2600 + 370 * k) * dt) * std::exp(-dt / 0.012) * 0.35;
    }
    ch[0][i] = env * (0.9 * filter.Band() + 0.55 * tone) + sparkle * std::exp(-t / 0.2);
  }
  return Finish(ch, rate, 0.8);
}

std::vector<int16_t> CueSynth::Hit() {
  const int rate = 11025;
  std::vector<std::vector<double>> ch(2, std::vector<double>(kHitFrames));
  static const double kRatio[] = {1.0, 1.47, 2.09, 2.56, 3.31};
  for (int c = 0; c < 2; ++c) {
    Rng rng(0xB1ADE + c);
    SvFilter filter;
    filter.Set(2600, rate, 0.8);
    for (int i = 0; i < kHitFrames; ++i) {
      double t = static_cast<double>(i) / rate;
      filter.Run(rng.Signed());
      // The crack: a few milliseconds of bright noise.
      double crack = filter.High() * std::exp(-t / 0.006);
      // The ring of steel: inharmonic partials, slightly detuned per side.
      double ring = 0;
      for (int k = 0; k < 5; ++k)
        ring += std::sin(kTau * 1180 * kRatio[k] * (1 + 0.004 * c) * t) *
                std::exp(-t * (1 + 0.7 * k) / 0.07) / (1 + k);
      // The body of the blow.
      double thump = std::sin(kTau * (160 - 200 * t) * t) * std::exp(-t / 0.025);
      double attack = std::min(1.0, t / 0.0008);
      ch[c][i] = attack * (1.1 * crack + 0.7 * ring + 0.8 * thump);
    }
  }
  return Finish(ch, rate, 0.85);
}

std::vector<int16_t> CueSynth::Start() {
  const int rate = 22050;
  std::vector<std::vector<double>> ch(1, std::vector<double>(kStartFrames));
  static const double kRatio[] = {1.0, 1.52, 2.0, 2.31, 2.77, 3.44, 4.1, 5.2};
  static const double kGain[] = {1.0, 0.7, 0.5, 0.45, 0.35, 0.25, 0.18, 0.1};
  Rng rng(0x60A6);
  SvFilter filter;
  filter.Set(900, rate, 0.7);
  for (int i = 0; i < kStartFrames; ++i) {
    double t = static_cast<double>(i) / rate;
    double s = 0;
    for (int k = 0; k < 8; ++k) {
      // Gongs swell a little in pitch after the strike; the partials beat.
      double f = 98 * kRatio[k] * (1 + 0.012 * (1 - std::exp(-t * 3)));
      double decay = 0.9 / (1 + 0.35 * k);
      s += kGain[k] * std::sin(kTau * f * t + 0.7 * k) * std::exp(-t / decay) *
           (1 + 0.15 * std::sin(kTau * (1.3 + k) * t));
    }
    filter.Run(rng.Signed());
    double mallet = filter.Low() * std::exp(-t / 0.03) * 2.5;
    double attack = std::min(1.0, t / 0.003);
    // Fade the tail so the ring dies out inside the cue.
    double tail = t > 0.8 ? std::cos((t - 0.8) / (1.174 - 0.8) * 1.5707963) : 1.0;
    ch[0][i] = attack * tail * (s + mallet);
  }
  return Finish(ch, rate, 0.85);
}

}  // namespace varnel::artgen
