#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "input/ControlSource.h"
#include "input/PlayerBindings.h"
#include "platform/KeyboardState.h"

namespace varnel {

// A player on the keyboard: an action is held while any of its keys is down
// in the game's key table, or was pressed since the last read (a tap between
// two ticks counts once). Without the window's focus nothing is held, as
// with player 1's state set.
class KeyboardSource : public ControlSource {
 public:
  KeyboardSource(const platform::KeyboardState& keys, const bool& windowActive,
                 const std::array<std::vector<int>, kActionCount>& map)
      : keys_(keys), windowActive_(windowActive), map_(map) {
    // Presses from before this source existed are not its taps.
    for (int vk = 1; vk < 256; ++vk) seenPresses_[vk] = keys_.VkPresses(vk);
  }

  Controls Read() override;

 private:
  const platform::KeyboardState& keys_;
  const bool& windowActive_;
  std::array<std::vector<int>, kActionCount> map_;
  std::array<uint32_t, 256> seenPresses_{};  // each key's press count at the last read
};

}  // namespace varnel
