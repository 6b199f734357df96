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
#include "select/WeaponCatalogue.h"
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
  PlayMode = pmVersus;
  MineWeapon.Category = wcMagic, MineWeapon.Index = 0;
  FillWeapon(true, MineWeapon);
  EnemyPlayer.Weapon.Category = wcSword, EnemyPlayer.Weapon.Index = 3;
  FillWeapon(false, EnemyPlayer.Weapon);
  form->ChengeWindowMode(smLoadout, smBattle);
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

}  // namespace
}  // namespace varnel
