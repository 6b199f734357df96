#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle/TickInput.h"
#include "platform/ControllerBackend.h"

namespace varnel {

// The six actions a player binds, in the order of their bits in Controls.
enum class Action : uint8_t { Left, Right, Up, Down, Jump, Attack };
inline constexpr int kActionCount = 6;
inline Controls::Bit ActionBit(int action) {
  return static_cast<Controls::Bit>(1u << action);
}

// One player's bindings: the keys (virtual-key codes) and the pad controls
// of each action; any one of them held holds the action.
struct PlayerBindings {
  std::array<std::vector<int>, kActionCount> keys;
  std::array<std::vector<platform::PadControl>, kActionCount> pad;

  friend bool operator==(const PlayerBindings&, const PlayerBindings&) = default;
};

}  // namespace varnel
