// Determinism and input latency: the same input gives the same trace, in the
// game's own process and through the real program, and a key pressed before
// a tick acts in that tick.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SoakScript.h"
#include "app/TraceWriter.h"
#include "screens/WeaponCatalogue.h"
#include "support/BattleFixture.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::JsonField;

// A scripted bout in-process: player 1 (magic) walks, casts and jumps;
// player 2 (sword) works its stick and button on a pad. Returns the trace.
std::vector<std::string> ScriptedBoutTrace(int ticks) {
  testing::NullPlatform np;
  dinput::Guid pad = np.pad.AddPad("Pad");
  auto form = np.Start();
  form->ChengeWindowMode(smTitle, smLoadout);
  testing::EnterVersusMagicAgainstSword(*form, 0, 3);
  std::vector<std::string> trace;
  for (int t = 1; t <= ticks; ++t) {
    const int phase = t % 120;
    np.p.keyboard.Set(0xCD, testing::kVkRight, phase < 30);
    np.p.keyboard.Set(0xD0, testing::kVkDown, phase >= 40 && phase < 80);
    np.p.keyboard.Set(0x2C, testing::kVkZ, phase >= 45 && phase < 50);
    np.p.keyboard.Set(0xC8, testing::kVkUp, phase >= 90 && phase < 95);
    np.pad.PadState(pad).axes[0] = phase < 60 ? -32768 : 0;
    np.pad.PadState(pad).buttons[0] = (t % 37) < 4 ? dinput::kButtonDown : 0;
    form->DXTimerTimer(0);
    trace.push_back(TraceLine(t, *form));
  }
  return trace;
}

TEST(Determinism, TheSameScriptedBoutTwiceInOneProcessGivesTheSameTrace) {
  // Two forms in turn in one process: nothing of the first bout may leak
  // into the second (module state is reset when a form is made).
  std::vector<std::string> first = ScriptedBoutTrace(900);
  std::vector<std::string> second = ScriptedBoutTrace(900);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "tick " << i + 1;
  // The bout did happen: both fighters moved and someone was hurt.
  EXPECT_NE(JsonField(JsonField(first.front(), "p1"), "x"), JsonField(JsonField(first.back(), "p1"), "x"));
  EXPECT_NE(JsonField(JsonField(first.front(), "p2"), "x"), JsonField(JsonField(first.back(), "p2"), "x"));
  bool hurt = false;
  for (const std::string& l : first)
    hurt = hurt || JsonField(JsonField(l, "p1"), "hp") != "1000" ||
           JsonField(JsonField(l, "p2"), "hp") != "1000";
  EXPECT_TRUE(hurt);
}

// A key pressed (or released) before a tick acts in that tick: the fighter's
// state after the tick differs from the same run without the key, and not
// earlier.
struct LatencyCase {
  const char* name;
  int vk, dik;
  const char* field;  // of the fighter, expected to differ after the tick
  friend void PrintTo(const LatencyCase& c, std::ostream* os) { *os << c.name; }
};

class KeyLatency : public testing::BattleFixture, public ::testing::WithParamInterface<LatencyCase> {};

TEST_P(KeyLatency, ActsInTheTickItWasPressedBefore) {
  const LatencyCase& c = GetParam();
  auto fighterAfter = [&](bool press) {
    StartBout();
    Tick(20);  // settled on the ground
    if (press) np.p.keyboard.Set(c.dik, c.vk, true);
    Tick();
    std::string out = JsonField(TraceLine(21, *form), "p1");
    np.p.keyboard.Set(c.dik, c.vk, false);
    form.reset();
    return out;
  };
  std::string idle = fighterAfter(false);
  std::string pressed = fighterAfter(true);
  EXPECT_NE(JsonField(idle, c.field), JsonField(pressed, c.field)) << c.name << ": " << pressed;
}

INSTANTIATE_TEST_SUITE_P(PlayerOneKeys, KeyLatency,
                         ::testing::Values(LatencyCase{"Right", testing::kVkRight, 0xCD, "x"},
                                           LatencyCase{"Left", testing::kVkLeft, 0xCB, "x"},
                                           LatencyCase{"X", testing::kVkX, 0x2D, "jumpState"},
                                           LatencyCase{"Z", testing::kVkZ, 0x2C, "attackKind"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the real program: generated play that goes through the title, the
// loadout and several bouts.
TEST(Determinism, TheSameReplayTwiceGivesByteIdenticalTracesAndItsRecordingReplaysTheSame) {
  constexpr int kTicks = 4000;
  const std::string replay = soak::MakeSoakReplay(3, kTicks);
  auto dir = testing::TempDir("determinism");
  const std::string rec = (dir / "rec.txt").string();
  const std::vector<std::string> args = {"--frames", std::to_string(kTicks), "--trace", "-"};
  auto first = testing::RunGame(replay, args);
  std::vector<std::string> recording = args;
  recording.insert(recording.end(), {"--record", rec});
  auto second = testing::RunGame(replay, recording);
  ASSERT_EQ(first.status, 0) << first.errors;
  ASSERT_EQ(second.status, 0) << second.errors;
  ASSERT_EQ(first.lines.size(), static_cast<size_t>(kTicks));
  EXPECT_TRUE(first.lines == second.lines);
  int battleTicks = 0;
  for (const std::string& l : first.lines) battleTicks += JsonField(l, "screen") == "3";
  EXPECT_GT(battleTicks, kTicks / 4);

  std::ifstream in(rec);
  std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto replayed = testing::RunGame(recorded, args);
  ASSERT_EQ(replayed.status, 0) << replayed.errors;
  EXPECT_TRUE(replayed.lines == first.lines);
}

// The same through the real event path: a key event due before tick T shows
// in tick T's trace line, and nothing before it changes.
TEST(Determinism, AReplayedKeyActsInTheTickItIsDueBefore) {
  const std::string toBout = testing::ClickToBout(testing::BoutMode::Training, 2, 4, {6});
  constexpr int kDue = 30;
  const std::vector<std::string> args = {"--frames", std::to_string(kDue), "--trace", "-"};
  auto idle = testing::RunGame(toBout, args);
  ASSERT_EQ(idle.lines.size(), static_cast<size_t>(kDue));
  ASSERT_EQ(JsonField(idle.lines[kDue - 1], "screen"), "3");
  for (const char* key : {"Right", "Left", "X", "Z"}) {
    auto pressed = testing::RunGame(toBout + std::to_string(kDue) + " key " + key + " down\n", args);
    ASSERT_EQ(pressed.status, 0) << pressed.errors;
    ASSERT_EQ(pressed.lines.size(), idle.lines.size());
    for (int t = 1; t < kDue; ++t) ASSERT_EQ(pressed.lines[t - 1], idle.lines[t - 1]) << key << " tick " << t;
    EXPECT_NE(JsonField(pressed.lines[kDue - 1], "p1"), JsonField(idle.lines[kDue - 1], "p1")) << key;
  }
}

}  // namespace
}  // namespace varnel
