#pragma once

#include <string>

namespace varnel {

// Axes a replay's pad has (lines name 0 .. kReplayPadAxes - 1): as many as
// the game's input reads, so a recorded real pad plays back whole.
inline constexpr int kReplayPadAxes = 8;

// One input event of a replay file, due before a given tick. The event
// backends put it into the real event path; the replay file's format is the
// app's.
struct ReplayEvent {
  enum class Kind { Key, Text, MouseMove, MouseButton, PadAttach, PadDetach, PadAxis, PadButton, Focus, Quit };
  enum Button { Left = 0, Right = 1, Middle = 2 };

  int tick = 0;
  Kind kind = Kind::Quit;
  std::string keyName;  // Key
  bool down = false;    // Key, MouseButton, PadButton; Focus: gained
  std::string text;     // Text
  int x = 0, y = 0;     // mouse
  int button = Left;    // MouseButton
  int index = 0;        // PadAxis, PadButton
  int value = 0;        // PadAxis

  friend bool operator==(const ReplayEvent&, const ReplayEvent&) = default;
};

}  // namespace varnel
