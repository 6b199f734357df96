#pragma once

#include <array>
#include <cstdint>

#include "input/InputStates.h"
#include "platform/KeyboardState.h"

namespace varnel {

// Player 1's controls: a state-set component over the keyboard. Each state
// has up to three keys, given as Windows virtual-key codes. A state enters
// `States` in the Refresh that first sees one of its keys down and leaves it
// in the Refresh that first sees none down (a key pressed and let go between
// two Refreshes is seen down once); in between it keeps whatever
// membership it has. With `ActiveOnly`, an inactive window counts as no key
// down, so focus loss releases every state at the next Refresh. Only the
// keyboard is read: the game gives this component neither pad nor mouse.
class TDXInput {
 public:
  TDXInput(const platform::KeyboardState& keys, const bool& windowActive);

  // Reads the keyboard once and updates States.
  void Refresh();

  // The keys of each state (0 = no key), filled with the game's key map.
  static std::array<std::array<uint8_t, 3>, kInputStateCount> DefaultKeyAssigns();

  InputStates States;
  bool ActiveOnly = true;
  std::array<std::array<uint8_t, 3>, kInputStateCount> KeyAssigns;

 private:
  const platform::KeyboardState& FKeys;
  const bool& FWindowActive;
  // Whether a key of each state was down at the previous Refresh.
  std::array<bool, kInputStateCount> FWasDown{};
  // Each key's press count at the previous Refresh: a key pressed and let go
  // since then still counts as down once.
  std::array<uint32_t, 256> FSeenPresses{};
};

}  // namespace varnel
