#pragma once

#include <cstdint>

namespace varnel {

// One player's held controls in one battle tick, in screen directions: the
// fighter turns left and right into forward and back by its own side, so
// player 2's "forward" is kLeft. Whatever made them (keys, a pad, a replay,
// the network, the CPU) is invisible to the step.
struct Controls {
  enum Bit : uint8_t { kLeft = 1, kRight = 2, kUp = 4, kDown = 8, kJump = 16, kAttack = 32 };
  static constexpr uint8_t kAllBits = 63;

  uint8_t bits = 0;

  bool Has(Bit bit) const { return (bits & bit) != 0; }
  void Set(Bit bit, bool on) { bits = static_cast<uint8_t>(on ? bits | bit : bits & ~bit); }

  friend bool operator==(const Controls&, const Controls&) = default;
};

// The whole input of one battle step: both players' controls.
struct TickInput {
  Controls player[2];

  friend bool operator==(const TickInput&, const TickInput&) = default;
};

}  // namespace varnel
