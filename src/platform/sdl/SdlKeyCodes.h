#pragma once

namespace varnel::sdlkeys {

// A key as the two Windows-born parts of the game know it: the DirectInput
// scan code read by the pad component's key table, and the virtual-key code
// read by player 1's state set.
struct KeyCodes {
  int dik;
  int vk;
};

// Codes of an SDL scancode; {0, 0} for a key the table does not know.
KeyCodes Translate(int sdlScancode);

}  // namespace varnel::sdlkeys
