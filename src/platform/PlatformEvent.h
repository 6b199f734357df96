#pragma once

#include <string>

namespace varnel::platform {

// One input event as the game receives it from the window system (or from a
// replay, which travels the same path).
struct PlatformEvent {
  enum class Type {
    None,
    KeyDown,
    KeyUp,
    Text,
    MouseMove,
    MouseDown,
    MouseUp,
    PadAttach,
    PadDetach,
    PadAxis,
    PadButtonDown,
    PadButtonUp,
    FocusLost,
    FocusGained,
    Quit,
  };
  enum MouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

  Type type = Type::None;
  // Keys: the key's name (as replays write it), its DirectInput scan code and
  // Windows virtual-key code, and whether Ctrl was held.
  std::string keyName;
  int dik = 0, vk = 0;
  bool ctrl = false;
  // Text typed (UTF-8).
  std::string text;
  // Mouse position in surface pixels, and the button.
  int x = 0, y = 0;
  int button = mbLeft;
  // Pad axis or button index and axis value.
  int index = 0, value = 0;
};

}  // namespace varnel::platform
