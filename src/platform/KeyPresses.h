#pragma once

#include <array>
#include <cstdint>

#include "platform/KeyboardState.h"

namespace varnel::platform {

// The one way a screen, page or tool asks "was this key pressed since I last
// asked": by the key table's press counts, so a tap that went down and up
// between two ticks still counts once. A key the reader has not asked about
// before counts as pressed when it is held at the first ask, as a key held
// when a screen opens always did.
class KeyPresses {
 public:
  // By Windows virtual-key code, and by DirectInput scan code, in the
  // game's key table.
  bool Vk(const KeyboardState& keys, int vk) {
    return Ask(vk_, vk, keys.VkDown(vk), keys.VkPresses(vk), keys.VkPressedSince(vk, Seen(vk_, vk)));
  }
  bool Dik(const KeyboardState& keys, int dik) {
    return Ask(dik_, dik, keys.DikDown(dik), keys.DikPresses(dik),
               keys.DikPressedSince(dik, Seen(dik_, dik)));
  }

 private:
  struct Mark {
    uint32_t presses = 0;
    bool asked = false;
  };
  static uint32_t Seen(const std::array<Mark, 256>& table, int code) {
    return code > 0 && code < 256 ? table[code].presses : 0;
  }
  static bool Ask(std::array<Mark, 256>& table, int code, bool held, uint32_t presses, bool pressedSince) {
    if (code <= 0 || code >= 256) return false;
    Mark& mark = table[code];
    const bool pressed = mark.asked ? pressedSince : held;
    mark = {presses, true};
    return pressed;
  }

  std::array<Mark, 256> vk_{}, dik_{};
};

}  // namespace varnel::platform
