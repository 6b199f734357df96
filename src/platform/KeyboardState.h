#pragma once

#include <array>
#include <cstdint>

namespace varnel::platform {

// The game's own table of keys held down, kept from key events (real or pushed
// by a replay) rather than read from the system, so that replays drive the
// keyboard exactly like a player does. Each key is known both by its
// DirectInput scan code (the pad component's key table) and by its Windows
// virtual-key code (player 1's state set).
//
// Each key also counts its presses, so that a reader can tell a key pressed
// since its last read even when it was let go again before the read: a quick
// tap between two ticks is not lost. Losing the focus forgets such taps.
class KeyboardState {
 public:
  // Records a key going down or up; codes outside 1..255 are ignored.
  void Set(int dik, int vk, bool down) {
    if (dik > 0 && dik < 256) Set(dik_[dik], down);
    if (vk > 0 && vk < 256) Set(vk_[vk], down);
  }
  bool DikDown(int dik) const { return dik > 0 && dik < 256 && dik_[dik].held; }
  bool VkDown(int vk) const { return vk > 0 && vk < 256 && vk_[vk].held; }
  // The key's presses so far; a reader keeps the count of its last read.
  uint32_t DikPresses(int dik) const { return dik > 0 && dik < 256 ? dik_[dik].presses : 0; }
  uint32_t VkPresses(int vk) const { return vk > 0 && vk < 256 ? vk_[vk].presses : 0; }
  // Held, or pressed since the read that saw `seenPresses`.
  bool DikDownSince(int dik, uint32_t seenPresses) const {
    return dik > 0 && dik < 256 && dik_[dik].DownSince(seenPresses);
  }
  bool VkDownSince(int vk, uint32_t seenPresses) const {
    return vk > 0 && vk < 256 && vk_[vk].DownSince(seenPresses);
  }
  // Pressed (gone down) since the read that saw `seenPresses`, held now or
  // not; a press the focus loss forgot is none.
  bool DikPressedSince(int dik, uint32_t seenPresses) const {
    return dik > 0 && dik < 256 && dik_[dik].PressedSince(seenPresses);
  }
  bool VkPressedSince(int vk, uint32_t seenPresses) const {
    return vk > 0 && vk < 256 && vk_[vk].PressedSince(seenPresses);
  }
  void ReleaseAll() {
    for (Key& k : dik_) k.Release();
    for (Key& k : vk_) k.Release();
  }

 private:
  struct Key {
    bool held = false;
    uint32_t presses = 0;
    uint32_t released = 0;  // the presses when every key was last let go at once
    // Counts only grow, so a count unlike both marks is newer than both.
    bool DownSince(uint32_t seen) const { return held || PressedSince(seen); }
    bool PressedSince(uint32_t seen) const { return presses != seen && presses != released; }
    void Release() {
      held = false;
      released = presses;
    }
  };
  static void Set(Key& key, bool down) {
    if (down && !key.held) ++key.presses;
    key.held = down;
  }

  std::array<Key, 256> dik_{};
  std::array<Key, 256> vk_{};
};

}  // namespace varnel::platform
