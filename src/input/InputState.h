#pragma once

#include <cstdint>

namespace varnel {

// The 36 states a state-set input component knows: four directions and 32
// buttons (Button n is state 3 + n).
enum class InputState : uint8_t {
  Up = 0,
  Down,
  Left,
  Right,
  Button1,
  Button2,
  Button3,
  Button4,
  Button5,
  Button6,
  Button7,
  Button8,
  Button9,
  Button10,
  Button11,
  Button12,
  Button13,
  Button14,
  Button15,
  Button16,
  Button17,
  Button18,
  Button19,
  Button20,
  Button21,
  Button22,
  Button23,
  Button24,
  Button25,
  Button26,
  Button27,
  Button28,
  Button29,
  Button30,
  Button31,
  Button32,
};

inline constexpr int kInputStateCount = 36;

}  // namespace varnel
