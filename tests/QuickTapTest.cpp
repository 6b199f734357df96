// A key or pad button pressed and let go between two ticks still acts, once:
// the press counts as held in the next tick. Through the real program, with
// the down and the up in the same replay tick.
#include <gtest/gtest.h>

#include <string>

#include "input/TDXInput.h"
#include "platform/KeyPresses.h"
#include "platform/KeyboardState.h"
#include "replay/ReplayStore.h"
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

// The tools' keys are asked "pressed since the last tick" by press counts:
// F1 tapped within one tick shows the hit boxes in training and while
// watching, as a press held over a tick does.
TEST(QuickTap, ToolKeysTappedInOneTickAct) {
  namespace fs = std::filesystem;
  const fs::path dir = testing::TempDir("quick-tap-tools");
  const std::string savedHome = testing::TestDataHome();
  testing::TestDataHome() = (dir / "data").string();
  const std::string toTraining =
      "0 pad attach\n" + testing::ClickToBout(testing::BoutMode::Training, 2, 4, {8});
  const std::string tap = "40 key F1 down\n40 key F1 up\n";
  auto training = testing::RunGame(toTraining + tap, {"--frames", "60", "--trace", "-"});
  ASSERT_EQ(training.status, 0) << training.errors;
  ASSERT_EQ(training.lines.size(), 60u);
  EXPECT_EQ(JsonField(JsonField(training.lines[38], "training"), "hitBoxes"), "false");
  EXPECT_EQ(JsonField(JsonField(training.lines[39], "training"), "hitBoxes"), "true");
  // That bout's replay, watched with the same tap.
  const std::vector<fs::path> files = replay::ReplayStore(dir / "data" / "varnel" / "replays").Files();
  ASSERT_EQ(files.size(), 1u);
  auto watched =
      testing::RunGame(tap, {"--watch", files[0].string(), "--frames", "45", "--trace", "-"});
  ASSERT_EQ(watched.status, 0) << watched.errors;
  ASSERT_EQ(watched.lines.size(), 45u);
  EXPECT_EQ(JsonField(JsonField(watched.lines[38], "training"), "hitBoxes"), "false");
  EXPECT_EQ(JsonField(JsonField(watched.lines[39], "training"), "hitBoxes"), "true");
  testing::TestDataHome() = savedHome;
  fs::remove_all(dir);
}

// The press reader's edges: a tap between asks counts once, a key held at
// the first ask counts (as a key held when a screen opens), held on it does
// not count again, and a tap the focus loss forgot is none.
TEST(QuickTap, KeyPressesCountTapsOnce) {
  constexpr int kF1Vk = 0x70, kF1Dik = 0x3B;
  platform::KeyboardState keys;
  platform::KeyPresses presses;
  EXPECT_FALSE(presses.Vk(keys, kF1Vk));
  keys.Set(kF1Dik, kF1Vk, true);
  keys.Set(kF1Dik, kF1Vk, false);
  EXPECT_TRUE(presses.Vk(keys, kF1Vk));
  EXPECT_FALSE(presses.Vk(keys, kF1Vk));
  EXPECT_FALSE(presses.Dik(keys, kF1Dik)) << "not asked before, and not held now";
  keys.Set(kF1Dik, kF1Vk, true);
  EXPECT_TRUE(presses.Vk(keys, kF1Vk));
  EXPECT_FALSE(presses.Vk(keys, kF1Vk));
  keys.Set(kF1Dik, kF1Vk, false);
  keys.Set(kF1Dik, kF1Vk, true);
  keys.ReleaseAll();
  EXPECT_FALSE(presses.Vk(keys, kF1Vk));
  platform::KeyPresses fresh;
  keys.Set(kF1Dik, kF1Vk, true);
  EXPECT_TRUE(fresh.Vk(keys, kF1Vk));
}

}  // namespace
}  // namespace varnel
