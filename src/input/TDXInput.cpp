/*
 * Keeps a set of held states in step with the keyboard by acting only on changes between
 * refreshes. A steadily held key doesn't add its state again, so a state removed from the public
 * set stays out until a refresh has seen its keys up and a later one sees one down.
 */
#include "input/TDXInput.h"

namespace varnel {

TDXInput::TDXInput(const platform::KeyboardState& keys, const bool& windowActive)
    : KeyAssigns(DefaultKeyAssigns()), FKeys(keys), FWindowActive(windowActive) {
  // Presses from before this component existed are not its taps.
  for (int vk = 1; vk < 256; ++vk) FSeenPresses[vk] = FKeys.VkPresses(vk);
}

std::array<std::array<uint8_t, 3>, kInputStateCount> TDXInput::DefaultKeyAssigns() {
  std::array<std::array<uint8_t, 3>, kInputStateCount> keys{};
  auto assign = [&](InputState state, std::array<uint8_t, 3> vks) { keys[static_cast<int>(state)] = vks; };
  assign(InputState::Up, {0x26, 0x68, 0});     // Up arrow, keypad 8
  assign(InputState::Down, {0x28, 0x62, 0});   // Down arrow, keypad 2
  assign(InputState::Left, {0x25, 0x64, 0});   // Left arrow, keypad 4
  assign(InputState::Right, {0x27, 0x66, 0});  // Right arrow, keypad 6
  assign(InputState::Button1, {0x5A, 0, 0});   // Z
  assign(InputState::Button2, {0x58, 0, 0});   // X
  assign(InputState::Button3, {0x20, 0, 0});   // Space
  assign(InputState::Button9, {0x1B, 0, 0});   // Escape
  return keys;
}

void TDXInput::Refresh() {
  const bool keyboardLive = FWindowActive || !ActiveOnly;
  for (int s = 0; s < kInputStateCount; ++s) {
    bool down = false;
    if (keyboardLive)
      for (uint8_t vk : KeyAssigns[s]) down = down || (vk != 0 && FKeys.VkDownSince(vk, FSeenPresses[vk]));
    const InputState state = static_cast<InputState>(s);
    if (down && !FWasDown[s]) States.Include(state);
    if (!down && FWasDown[s]) States.Exclude(state);
    FWasDown[s] = down;
  }
  // Updated only after every state is checked, since one key may serve several states and each
  // must compare against the same earlier count. It also runs while the window is inactive, so old
  // taps don't surface when focus returns.
  for (int vk = 1; vk < 256; ++vk) FSeenPresses[vk] = FKeys.VkPresses(vk);
}

}  // namespace varnel
