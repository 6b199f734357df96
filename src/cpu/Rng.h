#pragma once

#include <chrono>
#include <cstdint>

namespace varnel {

// A small seeded generator (xorshift64*), so that a brain's choices repeat
// exactly from its seed.
class Rng {
 public:
  explicit Rng(uint64_t seed) : x_(seed * 0x9e3779b97f4a7c15ull + 0x2545f4914f6cdd1dull) {
    if (x_ == 0) x_ = 1;
  }
  uint64_t Next() {
    x_ ^= x_ >> 12;
    x_ ^= x_ << 25;
    x_ ^= x_ >> 27;
    return x_ * 0x2545f4914f6cdd1dull;
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [lo, hi].
  int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(double p) { return Unit() < p; }

 private:
  uint64_t x_;
};

// A seed from the clock for a bout nobody asked to repeat, below 2e9 so
// that --cpu-seed takes it back.
inline uint64_t ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) %
         2'000'000'000u;
}

}  // namespace varnel
