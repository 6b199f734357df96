// The CPU opponent: a bout of CPU against CPU repeats from its seeds through
// the real program, the CPU's controls depend on nothing but the bout and
// its seed, and the arena plays its bouts to a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Arena.h"
#include "battle/Battle.h"
#include "battle/WeaponCategory.h"
#include "cpu/CpuPlayer.h"
#include "screens/WeaponCatalogue.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::JsonField;

// Title, versus, a magic weapon for player 1, the sword for player 2, start.
const std::string kToVersus =
    testing::ClickToBout(testing::BoutMode::Versus, 2, 4, {8, 10}, testing::Click(6, 320, 40));

TEST(Cpu, CpuAgainstCpuRepeatsFromItsSeedsAndFightsToAResult) {
  const std::vector<std::string> args = {"--frames", "3000", "--trace", "-", "--cpu", "1:5", "--cpu", "2:3"};
  auto first = testing::RunGame(kToVersus, args);
  auto second = testing::RunGame(kToVersus, args);
  ASSERT_EQ(first.status, 0) << first.errors;
  ASSERT_EQ(first.lines.size(), 3000u);
  EXPECT_TRUE(first.lines == second.lines);
  // Both were hurt, and someone fell.
  bool hurt1 = false, hurt2 = false, over = false;
  for (const std::string& l : first.lines) {
    hurt1 = hurt1 || (JsonField(l, "p1") != "null" && JsonField(JsonField(l, "p1"), "hp") != "1000");
    hurt2 = hurt2 || (JsonField(l, "p2") != "null" && JsonField(JsonField(l, "p2"), "hp") != "1000");
    over = over || JsonField(l, "boutOver") == "true";
  }
  EXPECT_TRUE(hurt1 && hurt2 && over);
  // Another seed is another bout.
  std::vector<std::string> reseeded = args;
  reseeded.back() = "2:3:7";
  auto third = testing::RunGame(kToVersus, reseeded);
  ASSERT_EQ(third.status, 0) << third.errors;
  EXPECT_FALSE(third.lines == first.lines);
}

TEST(Cpu, TheOptionTakesAPlayerALevelAndASeed) {
  for (const char* bad : {"3:1", "1:0", "1:6", "1", "x:2", "1:2:", "1:2:x", "1:2:3:4"}) {
    auto run = testing::RunGame("", {"--cpu", bad, "--frames", "1"});
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_NE(run.errors.find("--cpu"), std::string::npos) << bad << ": " << run.errors;
  }
  auto ok = testing::RunGame("", {"--cpu", "2:1:99", "--frames", "1"});
  EXPECT_EQ(ok.status, 0) << ok.errors;
}

TEST(Cpu, PlansHoldWhatTheirNamesSay) {
  using Plan = CpuPlayer::Plan;
  // Player 2 faces left: its forward is kLeft.
  EXPECT_TRUE(CpuPlayer::PlanControls(Plan::Forward, 0, 0).Has(Controls::kRight));
  EXPECT_TRUE(CpuPlayer::PlanControls(Plan::Forward, 0, 1).Has(Controls::kLeft));
  EXPECT_TRUE(CpuPlayer::PlanControls(Plan::Back, 3, 1).Has(Controls::kRight));
  // A strike is a press: held for two ticks, then let go.
  EXPECT_TRUE(CpuPlayer::PlanControls(Plan::Down, 0, 0).Has(Controls::kAttack));
  EXPECT_TRUE(CpuPlayer::PlanControls(Plan::Down, 1, 0).Has(Controls::kDown));
  EXPECT_FALSE(CpuPlayer::PlanControls(Plan::Down, 2, 0).Has(Controls::kAttack));
  // The dash taps: pressed, let go once, pressed again.
  EXPECT_FALSE(CpuPlayer::PlanControls(Plan::DashForward, 2, 0).Has(Controls::kRight));
  EXPECT_TRUE(CpuPlayer::PlanControls(Plan::DashForward, 3, 0).Has(Controls::kRight));
  // A hop jumps and strikes at nothing; up or forward it holds the jump for
  // a high arc, backwards it only taps it; the directions are held.
  struct Hop {
    Plan plan;
    int holds;
  };
  for (const Hop hop : {Hop{Plan::Hop, 14}, Hop{Plan::HopForward, 14}, Hop{Plan::HopBack, 2}}) {
    EXPECT_TRUE(CpuPlayer::PlanControls(hop.plan, hop.holds - 1, 1).Has(Controls::kJump));
    EXPECT_FALSE(CpuPlayer::PlanControls(hop.plan, hop.holds, 1).Has(Controls::kJump));
    for (int k = 0; k < 14; ++k) EXPECT_FALSE(CpuPlayer::PlanControls(hop.plan, k, 1).Has(Controls::kAttack));
  }
  EXPECT_TRUE(CpuPlayer::PlanControls(Plan::HopForward, 5, 1).Has(Controls::kLeft));
  EXPECT_TRUE(CpuPlayer::PlanControls(Plan::HopBack, 5, 1).Has(Controls::kRight));
  EXPECT_EQ(CpuPlayer::PlanControls(Plan::Hop, 20, 1).bits, 0);
}

// Level 5 facing a shot on its way from afar, the caster standing still:
// the shot never lands, whatever the CPU carries and on either side (a
// fighter on the ground cannot keep its legs out of a shot's way, so it has
// to be in the air as the shot passes).
TEST(Cpu, LevelFiveKeepsOutOfALoneShot) {
  const arena::Art art = arena::LoadArt();
  const auto rows = CatalogueRows();
  const WeaponRow* magic = nullptr;
  for (const WeaponRow& row : rows)
    if (row.category == wcMagic && !magic) magic = &row;
  ASSERT_TRUE(magic);
  for (const WeaponRow& row : rows) {
    for (int cpuSide = 0; cpuSide < 2; ++cpuSide) {
      BattleDef def;
      def.fighters[1 - cpuSide] =
          FighterDef{magic->index, magic->category, magic->power, magic->size, magic->special};
      def.fighters[cpuSide] = FighterDef{row.index, row.category, row.power, row.size, row.special};
      def.art[0] = art.side[0];
      def.art[1] = art.side[1];
      BattleState s = NewBout(def);
      // The caster strikes low once; the CPU takes over once the shot flies.
      TickInput in;
      in.player[1 - cpuSide].bits = Controls::kDown | Controls::kAttack;
      while (s.ShotCount == 0 && s.Tick < 100) {
        Step(s, in);
        in.player[1 - cpuSide].bits = 0;
      }
      ASSERT_EQ(s.ShotCount, 1) << row.name;
      CpuPlayer cpu(cpuSide, 5, 3);
      TickInput last;
      int magicHits = 0;
      for (int tick = 0; tick < 200 && s.ShotCount > 0; ++tick) {
        in.player[cpuSide] = cpu.Decide(s, last);
        last = in;
        const StepEvents e = Step(s, in);
        for (int c = 0; c < e.cueCount; ++c) magicHits += e.cues[c] == BattleCue::MagicHit;
      }
      EXPECT_EQ(s.ShotCount, 0) << row.name;
      EXPECT_EQ(magicHits, 0) << row.name << " on side " << cpuSide + 1;
    }
  }
}

TEST(Arena, AFewDozenBoutsGiveATableOfRates) {
  const arena::Art art = arena::LoadArt();
  auto walk = arena::EntrantNamed("walk"), cpu = arena::EntrantNamed("cpu3"),
       random = arena::EntrantNamed("random");
  ASSERT_TRUE(walk && cpu && random);
  EXPECT_FALSE(arena::EntrantNamed("cpu6"));
  EXPECT_FALSE(arena::EntrantNamed("walker"));
  const arena::Result r = arena::Run(*cpu, *walk, 24, 4, 1, art);
  EXPECT_EQ(r.bouts, 24);
  EXPECT_EQ(r.winsA + r.winsB + r.draws, 24);
  EXPECT_GT(r.meanTicks, 0);
  EXPECT_GT(r.decisions, 0);
  EXPECT_GT(r.worstDecisionSteps, 0);
  EXPECT_LE(r.thousandthDecisionUs, r.worstDecisionUs + 1);
  // The same bouts on one thread come out the same, and so does what they cost in steps.
  const arena::Result again = arena::Run(*cpu, *walk, 24, 1, 1, art);
  EXPECT_EQ(again.winsA, r.winsA);
  EXPECT_EQ(again.draws, r.draws);
  EXPECT_DOUBLE_EQ(again.meanTicks, r.meanTicks);
  EXPECT_EQ(again.worstDecisionSteps, r.worstDecisionSteps);
  // Scripted players against each other are not timed.
  EXPECT_EQ(arena::Run(*walk, *random, 4, 2, 1, art).decisions, 0);
}

TEST(Arena, TheWilsonIntervalHoldsTheRate) {
  struct Case {
    int wins, n;
  };
  for (const Case c : {Case{0, 10}, Case{10, 10}, Case{5, 10}, Case{60, 100}, Case{999, 1000}}) {
    const arena::Interval iv = arena::Wilson(c.wins, c.n);
    const double rate = static_cast<double>(c.wins) / c.n;
    EXPECT_LE(iv.lo, rate);
    EXPECT_GE(iv.hi, rate);
    EXPECT_GE(iv.lo, 0);
    EXPECT_LE(iv.hi, 1);
  }
  EXPECT_NEAR(arena::Wilson(50, 100).lo, 0.404, 0.002);
  EXPECT_NEAR(arena::Wilson(50, 100).hi, 0.596, 0.002);
}

}  // namespace
}  // namespace varnel
