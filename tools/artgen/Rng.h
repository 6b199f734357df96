#pragma once

#include <cstdint>

namespace varnel::artgen {

// A small fixed-seed generator (xorshift32), so noise in the art and the
// sounds comes out the same on every run and every machine.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 1) {}

  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [0, 1).
  double Unit() { return (Next() >> 8) / 16777216.0; }
  // Uniform in [-1, 1).
  double Signed() { return Unit() * 2.0 - 1.0; }
  int Below(int n) { return static_cast<int>(Unit() * n); }

 private:
  uint32_t state_;
};

}  // namespace varnel::artgen
