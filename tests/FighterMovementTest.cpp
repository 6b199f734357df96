// The fighter step: walking, the dash window, bounds, the jump arc, the
// second jump and which attack starts, driven through the real keyboard path
// and a scripted pad.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/BattleRules.h"
#include "support/RuleBout.h"

namespace varnel {
namespace {

using namespace testing;

struct FighterMovementTest : RuleBout {
  // Runs a whole jump; returns the highest point's height above the ground.
  double JumpHeight(bool holdJump) {
    Key(kVkX, true);
    Tick();  // take-off counts as a held frame
    EXPECT_EQ(Mine->FJumpState, 1);
    if (!holdJump) Key(kVkX, false);
    double top = Mine->Y;
    for (int i = 0; i < 400 && Mine->FJumpState != 0; ++i) {
      Tick();
      top = std::min(top, Mine->Y);
    }
    EXPECT_EQ(Mine->FJumpState, 0);
    return 297 - top;
  }
};

TEST_F(FighterMovementTest, JumpReleasedAfterTakeOffKeepsTheSinkAndLandsExactly) {
  StartBout(3);  // FSize 8
  ASSERT_EQ(Mine->FSize, 8);
  Key(kVkX, true);
  Tick();
  Key(kVkX, false);
  Tick();
  EXPECT_EQ(Mine->FJumpSink, 7.85f);
  EXPECT_TRUE(Mine->FJumpReleased);
  double top = Mine->Y;
  while (Mine->FJumpState != 0) {
    Tick();
    EXPECT_EQ(Mine->FJumpSink, 7.85f);
    top = std::min(top, Mine->Y);
  }
  EXPECT_EQ(std::lround(297 - top), 84);
  EXPECT_EQ(Mine->Y, 297.0);
}

TEST_F(FighterMovementTest, HoldingTheJumpLiftsItOnlyWhileTheSinkIsSevenOrMore) {
  struct Case {
    uint8_t size;
    bool hold;
    long height;
    float sinkAfter;
  };
  // Size 6 starts below 7: holding changes nothing. Size 8 held sinks down
  // to just under 7 (8 - 7 * 0.15) and so rises higher than released.
  const Case cases[] = {{1, true, 177, 6.0f}, {1, false, 177, 6.0f}, {3, false, 84, 7.85f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "size " << int(c.size) << " hold " << c.hold);
    StartBout(c.size);
    EXPECT_EQ(std::lround(JumpHeight(c.hold)), c.height);
    EXPECT_EQ(Mine->FJumpSink, c.sinkAfter);
    EXPECT_EQ(Mine->Y, 297.0);
    Key(kVkX, false);
    CloseForm();
  }
  StartBout(3);
  const double held = JumpHeight(true);
  EXPECT_LT(Mine->FJumpSink, 7.0f);
  EXPECT_GE(Mine->FJumpSink, 6.85f);
  EXPECT_GT(held, 84.5);
}

TEST_F(FighterMovementTest, AHeldJumpTakesOffAgainTheFrameAfterLanding) {
  StartBout(3);
  Key(kVkX, true);
  Tick();
  int frames = 1;
  while (Mine->FJumpState != 0 && frames < 400) {
    Tick();
    ++frames;
  }
  ASSERT_EQ(Mine->Y, 297.0);
  Tick();
  EXPECT_EQ(Mine->FJumpState, 1);
  EXPECT_EQ(Mine->FJumpTimer, 119);
  EXPECT_LT(Mine->Y, 297.0);
}

TEST_F(FighterMovementTest, SecondJumpNeedsTheWingSwordAReleaseAndANewPress) {
  struct Case {
    const char* name;
    bool release;
    uint8_t stateAfter;
  };
  const Case cases[] = {
      {"フリューゲル", true, 2},
      {"フリューゲル", false, 1},  // held all along: no new press
      {"デュランダル", true, 1},   // a plain weapon never jumps twice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartBout(MakeWeapon(c.name, wcSword, 2, 3), MakeWeapon("デュランダル", wcSword, 3, 3));
    Key(kVkX, true);
    Tick();
    if (c.release) {
      Key(kVkX, false);
      Tick(5);
      Key(kVkX, true);
    }
    Tick();
    EXPECT_EQ(Mine->FJumpState, c.stateAfter);
    if (c.stateAfter == 2) {
      EXPECT_EQ(Mine->FJumpTimer, 119);
      EXPECT_FALSE(Mine->FJumpReleased);
      // At most once per jump: another release and press changes nothing.
      Key(kVkX, false);
      Tick(3);
      Key(kVkX, true);
      const int timer = Mine->FJumpTimer;
      Tick();
      EXPECT_EQ(Mine->FJumpState, 2);
      EXPECT_EQ(Mine->FJumpTimer, timer - 1);
    }
    Key(kVkX, false);
    CloseForm();
  }
}

TEST_F(FighterMovementTest, ASecondPressWithinThirteenFramesOfTheReleaseDashes) {
  for (int gap = 1; gap <= 15; ++gap) {
    SCOPED_TRACE(::testing::Message() << "frames released " << gap);
    StartBout(3);
    Key(kVkRight, true);
    Tick();
    Key(kVkRight, false);
    Tick(gap);
    Key(kVkRight, true);
    const double x = Mine->X;
    Tick();
    const bool dash = gap <= 13;
    const double step = (dash ? 0.35 : 0.2) * 8;
    EXPECT_EQ(Mine->X, x + step);
    EXPECT_EQ(Mine->FDashTimer, dash ? 15 : 0);
    // The dash lasts while the key is held.
    Tick();
    EXPECT_EQ(Mine->X, x + step + step);
    Key(kVkRight, false);
    CloseForm();
  }
}

TEST_F(FighterMovementTest, BackDashUsesTheNegativeWindowAndItsOwnSpeed) {
  StartBout(3);
  Key(kVkLeft, true);
  Tick();
  Key(kVkLeft, false);
  Tick();
  EXPECT_EQ(Mine->FDashTimer, -14);
  Key(kVkLeft, true);
  const double x = Mine->X;
  Tick();
  EXPECT_EQ(Mine->X, x - 0.3 * 8);
  EXPECT_EQ(Mine->FDashTimer, -15);
}

TEST_F(FighterMovementTest, BoundsAreTestedBeforeTheMoveAndNotClamped) {
  StartBout(5);  // FSize 10: steps of 2
  Mine->X = 12;
  Key(kVkLeft, true);
  Tick();
  EXPECT_DOUBLE_EQ(Mine->X, 10);
  Tick(5);
  EXPECT_DOUBLE_EQ(Mine->X, 10);
  Key(kVkLeft, false);
  // At the right edge: the torso's right edge must be left of 640.
  Mine->X = 627;
  Key(kVkRight, true);
  Tick(3);
  EXPECT_DOUBLE_EQ(Mine->X, 629);
}

TEST_F(FighterMovementTest, ForwardWinsWhenBothDirectionsAreHeld) {
  StartBout(3);
  Key(kVkLeft, true);
  Key(kVkRight, true);
  Tick(3);
  EXPECT_DOUBLE_EQ(Mine->X, 100 + 3 * 0.2 * 8);
  EXPECT_TRUE(Mine->FForward);
  EXPECT_FALSE(Mine->FBack);
  EXPECT_EQ(Mine->FWalkFrame, 3);
}

TEST_F(FighterMovementTest, TheWalkCycleRunsThirtyCountsAndStopsWhenIdle) {
  StartBout(3);
  Key(kVkRight, true);
  Tick(29);
  EXPECT_EQ(Mine->FWalkFrame, 29);
  Tick();
  EXPECT_EQ(Mine->FWalkFrame, 0);
  Key(kVkRight, false);
  Tick(3);  // release opens the window; idle frames reset the counter
  EXPECT_EQ(Mine->FWalkFrame, 0);
}

TEST_F(FighterMovementTest, WithoutAPadPlayerTwoNeverMovesInEitherMode) {
  for (uint8_t mode : {pmTraining, pmVersus}) {
    SCOPED_TRACE(int(mode));
    StartBout(MakeWeapon("デュランダル", wcSword, 3, 3), MakeWeapon("ガルム", wcMagic, 2, 3), false, mode);
    // Every key of player 1 held: none of them reaches player 2.
    for (int vk : {kVkLeft, kVkUp, kVkRight, kVkDown, kVkZ, kVkX}) Key(vk, true);
    Tick(60);
    EXPECT_EQ(Enemy->X, 540);
    EXPECT_EQ(Enemy->Y, 297);
    EXPECT_EQ(Enemy->FJumpState, 0);
    EXPECT_EQ(Enemy->FAttackKind, 0);
    EXPECT_EQ(Enemy->FWalkFrame, 0);
    for (int vk : {kVkLeft, kVkUp, kVkRight, kVkDown, kVkZ, kVkX}) Key(vk, false);
    CloseForm();
  }
}

TEST_F(FighterMovementTest, PlayerTwoFollowsThePadFacingLeft) {
  StartBout(3, 3, true);
  PadAxis(0, -32768);  // forward: toward player 1
  Tick(2);
  EXPECT_DOUBLE_EQ(Enemy->X, 540 - 2 * 0.2 * 8);
  EXPECT_TRUE(Enemy->FForward);
  PadAxis(0, 32767);  // back, straight after forward: no dash, a walk
  Tick();
  EXPECT_TRUE(Enemy->FBack);
  EXPECT_DOUBLE_EQ(Enemy->X, 540 - 2 * 0.2 * 8 + 0.2 * 8);
  PadAxis(0, 0);
  PadButton(1, true);
  Tick();
  EXPECT_EQ(Enemy->FJumpState, 1);
  EXPECT_EQ(Enemy->FJumpSink, 7.85f);
  // Player 1 did not move meanwhile.
  EXPECT_EQ(Mine->X, 100);
}

TEST_F(FighterMovementTest, PlayerTwoStopsAtTheLeftEdgeByItsTorso) {
  StartBout(5, 5, true);
  Enemy->X = 13;  // torso at 1
  PadAxis(0, -32768);
  Tick(3);
  EXPECT_DOUBLE_EQ(Enemy->X, 11);
}

// Which attack runs is seen by the weapon's pose in the attack's first two
// frames: each of the five moves holds the weapon its own way there (the
// knife keeps its standing pose until the stab).
struct AttackChoiceTest : FighterMovementTest {
  struct WeaponPose {
    double x, y;
    int pattern;
  };
  static WeaponPose PoseOf(const std::string& operation) {
    if (operation == "Neutral") return {20, 70, 1};
    if (operation == "Up") return {-65, -20, 2};
    if (operation == "Down") return {-35, 0, 2};
    if (operation == "Air") return {20, 55, 3};
    return {-10, 45, 0};  // Knife
  }
  void StartWith(const TWeapon& weapon) { StartBout(weapon, MakeWeapon("デュランダル", wcSword, 3, 3)); }
  // The attack's kind and frame count, and whether the weapon shows the
  // operation's pose.
  void ExpectRunning(const std::string& operation, int kind, int frame) {
    EXPECT_EQ(Mine->FAttackKind, kind);
    EXPECT_EQ(Mine->FAttackFrame, frame);
    const WeaponPose want = PoseOf(operation);
    EXPECT_DOUBLE_EQ(Mine->FWeaponSprite().X, want.x);
    EXPECT_DOUBLE_EQ(Mine->FWeaponSprite().Y, want.y);
    EXPECT_EQ(Mine->FWeaponSprite().FramePos, want.pattern);
  }
};

TEST_F(AttackChoiceTest, TheKindFollowsTheHeldDirectionOrTheAirAndTheKnifeTakesAll) {
  struct Case {
    uint8_t category;
    int vk;  // 0: none
    bool jump;
    const char* operation;
    int kind;
  };
  const Case cases[] = {
      {wcSword, 0, false, "Neutral", 1},    {wcSword, kVkUp, false, "Up", 2},
      {wcSword, kVkDown, false, "Down", 3}, {wcSword, 0, true, "Air", 4},
      {wcSword, kVkUp, true, "Air", 4},  // jump and attack together from the ground
      {wcKnife, 0, false, "Knife", 1},      {wcKnife, kVkDown, false, "Knife", 3},
      {wcKnife, 0, true, "Knife", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.operation << " key " << c.vk << " jump " << c.jump);
    StartWith(MakeWeapon("w", c.category, 3, 3));
    if (c.vk) Key(c.vk, true);
    if (c.jump) Key(kVkX, true);
    Key(kVkZ, true);
    Tick();
    ExpectRunning(c.operation, c.kind, 1);
    Tick();
    ExpectRunning(c.operation, c.kind, 2);  // fixed once started
    for (int vk : {kVkUp, kVkDown, kVkX, kVkZ}) Key(vk, false);
    CloseForm();
  }
}

TEST_F(AttackChoiceTest, AnAttackStopsTheWalkFromItsSecondFrameAndOpensTheDashWindow) {
  StartWith(MakeWeapon("w", wcSword, 3, 3));
  Key(kVkRight, true);
  Tick(3);
  Key(kVkZ, true);
  Tick();  // the attack's first frame: still walking
  EXPECT_DOUBLE_EQ(Mine->X, 100 + 4 * 0.2 * 8);
  Tick();
  EXPECT_DOUBLE_EQ(Mine->X, 100 + 4 * 0.2 * 8);
  EXPECT_FALSE(Mine->FForward);
  EXPECT_EQ(Mine->FDashTimer, 14);
  EXPECT_EQ(Mine->FWalkFrame, 0);
  // No jump once the attack has counted a frame.
  Key(kVkX, true);
  Tick();
  EXPECT_EQ(Mine->FJumpState, 0);
}

TEST_F(AttackChoiceTest, AHeldAttackStartsTheNextOneTheFrameAfterTheLastEnds) {
  StartWith(MakeWeapon("w", wcSword, 3, 3));
  Key(kVkZ, true);
  Tick(3);
  ASSERT_EQ(Mine->FAttackFrame, 3);
  EndAttack(State(), 0);
  EXPECT_EQ(Mine->FAttackKind, 0);
  EXPECT_EQ(Mine->FAttackFrame, 0);
  Tick();
  ExpectRunning("Neutral", 1, 1);  // a new attack, counted once
}

}  // namespace
}  // namespace varnel
