#pragma once

#include <array>
#include <cstdint>

#include "input/InputState.h"

namespace varnel {

// A set of input states in five bytes: state n is bit n % 8 of byte n / 8.
// Copied by value; a fighter keeps its own copy of player 1's set.
struct InputStates {
  std::array<uint8_t, 5> bytes{};

  bool Contains(InputState state) const {
    const int n = static_cast<int>(state);
    return (bytes[n / 8] >> (n % 8)) & 1;
  }
  void Include(InputState state) {
    const int n = static_cast<int>(state);
    bytes[n / 8] = static_cast<uint8_t>(bytes[n / 8] | (1u << (n % 8)));
  }
  void Exclude(InputState state) {
    const int n = static_cast<int>(state);
    bytes[n / 8] = static_cast<uint8_t>(bytes[n / 8] & ~(1u << (n % 8)));
  }
  bool Empty() const { return *this == InputStates{}; }

  friend bool operator==(const InputStates&, const InputStates&) = default;
};

static_assert(sizeof(InputStates) == 5);

// Whether the state is in the set. Both come by value: asking never changes
// the caller's set, so a state found once is found by every later test of
// the same set.
inline bool HasState(InputState state, InputStates states) {
  return states.Contains(state);
}

}  // namespace varnel
