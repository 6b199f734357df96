#pragma once

#include <array>
#include <vector>

#include "input/ControlSource.h"
#include "input/PlayerBindings.h"
#include "platform/KeyboardState.h"

namespace varnel {

// A player on the keyboard: an action is held while any of its keys is down
// in the game's key table. Without the window's focus nothing is held, as
// with player 1's state set.
class KeyboardSource : public ControlSource {
 public:
  KeyboardSource(const platform::KeyboardState& keys, const bool& windowActive,
                 const std::array<std::vector<int>, kActionCount>& map)
      : keys_(keys), windowActive_(windowActive), map_(map) {}

  Controls Read() override;

 private:
  const platform::KeyboardState& keys_;
  const bool& windowActive_;
  std::array<std::vector<int>, kActionCount> map_;
};

}  // namespace varnel
