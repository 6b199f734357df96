#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// Axes a replay's pad has (lines name 0 .. kReplayPadAxes - 1): as many as
// the game's input reads, so a recorded real pad plays back whole.
inline constexpr int kReplayPadAxes = 8;

// One input event of a replay file, due before a given tick.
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

// Parses a replay file. On a malformed line returns nothing and sets *error
// to a message naming the line.
std::optional<std::vector<ReplayEvent>> ParseReplay(std::string_view text, std::string* error);

// One event as a replay line (without the line break); parsing it gives the
// event back.
std::string FormatReplayEvent(const ReplayEvent& event);

}  // namespace varnel
