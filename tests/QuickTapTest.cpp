// A key or pad button pressed and let go between two ticks still acts, once:
// the press counts as held in the next tick. Through the real program, with
// the down and the up in the same replay tick.
#include <gtest/gtest.h>

#include <string>

#include "input/TDXInput.h"
#include "platform/KeyboardState.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::JsonField;

// A versus bout with a pad: the game menu, versus, both Starts; the bout's
// first tick is 11.
constexpr const char* kToBout =
    "0 pad attach\n"
    "2 mouse down left 100 150\n3 mouse up left 100 150\n"
    "5 mouse down left 430 130\n6 mouse up left 430 130\n"
    "8 mouse down left 320 455\n9 mouse up left 320 455\n"
    "11 mouse down left 320 455\n12 mouse up left 320 455\n";
constexpr int kBoutTick = 11, kTapTick = 40, kFrames = 300;

std::string Value(const std::string& line, const char* player, const char* key) {
  return player ? JsonField(JsonField(line, player), key) : JsonField(line, key);
}

// How often a trace value leaves `rest` (a fighter field, or the screen)
// from the bout's first tick up to tick `last`.
int Starts(const std::vector<std::string>& lines, int last, const char* player, const char* key,
           const std::string& rest) {
  int starts = 0;
  std::string previous = rest;
  for (int tick = kBoutTick; tick <= last; ++tick) {
    std::string v = Value(lines[tick - 1], player, key);
    starts += v != rest && previous == rest;
    previous = v;
  }
  return starts;
}

TEST(QuickTap, DownAndUpInOneTickActOnce) {
  struct Case {
    const char* name;
    std::string tap;     // the event without its direction
    const char* player;  // trace object, or null for a top-level key
    const char* key;
    std::string rest;  // the value while nothing happens
  } cases[] = {
      {"Z attacks", "key Z", "p1", "attackKind", "0"},
      {"X jumps", "key X", "p1", "jumpState", "0"},
      {"pad button 0 attacks", "pad button 0", "p2", "attackKind", "0"},
      {"Escape leaves the bout", "key Escape", nullptr, "screen", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string at = std::to_string(kTapTick) + " " + c.tap;
    auto run = testing::RunGame(std::string(kToBout) + at + " down\n" + at + " up\n",
                                {"--frames", std::to_string(kFrames), "--trace", "-"});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(JsonField(run.lines[kBoutTick - 1], "screen"), "3");
    // Nothing before the tap; the tap's own tick acts, and only once.
    EXPECT_EQ(Starts(run.lines, kTapTick - 1, c.player, c.key, c.rest), 0);
    EXPECT_NE(Value(run.lines[kTapTick - 1], c.player, c.key), c.rest) << run.lines[kTapTick - 1];
    EXPECT_EQ(Starts(run.lines, kFrames, c.player, c.key, c.rest), 1);
  }
}

// The edges of a tap at player 1's controls: seen at the next Refresh only,
// forgotten with a focus loss, and a press from before the component was
// made is none of its taps.
TEST(QuickTap, ATapIsSeenByTheNextReadOnly) {
  constexpr int kZ = 0x5A;
  platform::KeyboardState keys;
  bool active = true;
  auto tap = [&] {
    keys.Set(0x2C, kZ, true);
    keys.Set(0x2C, kZ, false);
  };
  tap();
  TDXInput input(keys, active);  // made after that tap
  input.Refresh();
  EXPECT_FALSE(HasState(InputState::Button1, input.States));
  tap();
  input.Refresh();
  EXPECT_TRUE(HasState(InputState::Button1, input.States));
  input.Refresh();
  EXPECT_FALSE(HasState(InputState::Button1, input.States));
  tap();
  keys.ReleaseAll();  // the focus went away after the tap
  input.Refresh();
  EXPECT_FALSE(HasState(InputState::Button1, input.States));
  keys.Set(0x2C, kZ, true);  // held across reads: one long press, as before
  input.Refresh();
  input.Refresh();
  EXPECT_TRUE(HasState(InputState::Button1, input.States));
}

}  // namespace
}  // namespace varnel
