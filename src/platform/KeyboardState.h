#pragma once

#include <array>
#include <cstdint>

namespace varnel::platform {

// The game's own table of keys held down, kept from key events (real or pushed
// by a replay) rather than read from the system, so that replays drive the
// keyboard exactly like a player does. Each key is known both by its
// DirectInput scan code (the pad component's key table) and by its Windows
// virtual-key code (player 1's state set).
class KeyboardState {
 public:
  // Records a key going down or up; codes outside 1..255 are ignored.
  void Set(int dik, int vk, bool down) {
    if (dik > 0 && dik < 256) dik_[dik] = down;
    if (vk > 0 && vk < 256) vk_[vk] = down;
  }
  bool DikDown(int dik) const { return dik > 0 && dik < 256 && dik_[dik]; }
  bool VkDown(int vk) const { return vk > 0 && vk < 256 && vk_[vk]; }
  void ReleaseAll() {
    dik_.fill(false);
    vk_.fill(false);
  }

 private:
  std::array<bool, 256> dik_{};
  std::array<bool, 256> vk_{};
};

}  // namespace varnel::platform
