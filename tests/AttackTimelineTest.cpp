// The five attacks frame by frame, driven through the real controls: when
// each makes and kills its effect and when it ends, a few poses of both
// fighters, the dive of the air attack, and the road of one blow.
#include <gtest/gtest.h>

#include "battle/AttackEffects.h"
#include "support/CombatFixture.h"

namespace varnel {
namespace {

using namespace testing;

struct AttackTimelineTest : CombatFixture {
  // Holds or releases the controls of one attack for player 1 (keys) or
  // player 2 (pad): attack, plus up, down or jump. kSecondJump presses jump
  // too, after TakeOff has left the fighter in its first jump.
  enum Extra { kNone, kUp, kDown, kJump, kSecondJump };
  void Press(bool player2, Extra extra, bool down) {
    if (player2) {
      PadButton(0, down);
      if (extra == kUp) PadAxis(1, down ? -32768 : 0);
      if (extra == kDown) PadAxis(1, down ? 32767 : 0);
      if (extra == kJump || extra == kSecondJump) PadButton(1, down);
    } else {
      Key(kVkZ, down);
      if (extra == kUp) Key(kVkUp, down);
      if (extra == kDown) Key(kVkDown, down);
      if (extra == kJump || extra == kSecondJump) Key(kVkX, down);
    }
  }
  // A jump pressed for one tick and released, so that a new press of the
  // second-jump weapon jumps again.
  void TakeOff(bool player2) {
    player2 ? PadButton(1, true) : Key(kVkX, true);
    Tick();
    player2 ? PadButton(1, false) : Key(kVkX, false);
    Tick(3);
  }
  // Starts the attack with a one-tick press.
  void Strike(bool player2, Extra extra) {
    Press(player2, extra, true);
    Tick();
    Press(player2, extra, false);
  }
  TPlayer* Fighter(bool player2) { return player2 ? Enemy : Mine; }
  // Ticks until the fighter's attack counts frame n (the count waits during a dive).
  void RunTo(TPlayer* f, int n) {
    for (int i = 0; i < 300 && f->FAttackFrame != n; ++i) Tick();
    ASSERT_EQ(f->FAttackFrame, n);
  }
  // The fighter's slash while it is in the bout (between steps a killed one
  // is already gone), or null.
  EffectState* EffectOf(TPlayer* f) { return f->Effect.Life != kGone ? &f->Effect : nullptr; }
  // A pattern outside its strip draws nothing: every visible part and the
  // effect must show one of their picture's patterns.
  void ExpectPatternsInStrips(TPlayer* f) {
    const SideArt* art = State().Art;
    for (int i = 0; i < kPartCount; ++i) {
      const PartState& part = f->Parts[i];
      if (!part.Visible) continue;
      EXPECT_GE(part.FramePos, 0) << "part " << i << " in frame " << f->FAttackFrame;
      EXPECT_LT(part.FramePos, art[f->Side].body[part.Item].patterns)
          << "part " << i << " in frame " << f->FAttackFrame;
    }
    if (const EffectState* e = EffectOf(f)) {
      const EffectKind& kind = EffectKindOf(e->Kind);
      ASSERT_TRUE(kind.exists);
      EXPECT_GE(e->FramePos, 0) << "slash in frame " << f->FAttackFrame;
      EXPECT_LT(e->FramePos, art[kind.mirrored ? 1 : 0].effect[kind.item].patterns)
          << "slash in frame " << f->FAttackFrame;
    }
  }
};

TWeapon SwordOfSize(uint8_t size) {
  return MakeWeapon("試し", wcSword, 3, size);
}
TWeapon KnifeOfSize(uint8_t size) {
  return MakeWeapon("試し", wcKnife, 5, size);
}

struct TimelineCase {
  const char* name;
  bool player2;
  TWeapon weapon;
  AttackTimelineTest::Extra extra;
  uint8_t kind;   // FAttackKind while it runs
  uint8_t slash;  // the kind of slash it makes
  int created, killed, ended;
};

const TimelineCase kTimelines[] = {
    {"neutral, size 6", false, SwordOfSize(1), AttackTimelineTest::kNone, 1, 1, 15, 41, 47},
    {"neutral, size 10", false, SwordOfSize(5), AttackTimelineTest::kNone, 1, 1, 15, 41, 59},
    {"neutral, player 2, size 10", true, SwordOfSize(5), AttackTimelineTest::kNone, 1, 0, 15, 41, 59},
    {"up, size 6", false, SwordOfSize(1), AttackTimelineTest::kUp, 2, 2, 15, 30, 34},
    {"up, player 2, size 10", true, SwordOfSize(5), AttackTimelineTest::kUp, 2, 3, 15, 30, 42},
    {"down, size 10", false, SwordOfSize(5), AttackTimelineTest::kDown, 3, 4, 21, 55, 79},
    {"down, player 2, size 6", true, SwordOfSize(1), AttackTimelineTest::kDown, 3, 5, 21, 55, 63},
    {"air from take-off, size 6", false, SwordOfSize(1), AttackTimelineTest::kJump, 4, 6, 9, 31, 49},
    {"air from take-off, player 2, size 10", true, SwordOfSize(5), AttackTimelineTest::kJump, 4, 7, 9, 31,
     73},
    {"air in the second jump, size 8", false, MakeWeapon("フリューゲル", wcSword, 2, 3),
     AttackTimelineTest::kSecondJump, 4, 6, 9, 31, 61},
    {"air in the second jump, player 2, size 8", true, MakeWeapon("フリューゲル", wcSword, 2, 3),
     AttackTimelineTest::kSecondJump, 4, 7, 9, 31, 61},
    {"knife with up held", false, KnifeOfSize(1), AttackTimelineTest::kUp, 2, 10, 10, 31, 41},
    {"knife, player 2, size 10", true, KnifeOfSize(5), AttackTimelineTest::kDown, 3, 11, 10, 31, 61},
};

TEST_F(AttackTimelineTest, EffectMadeAndKilledOnItsFramesAttackEndsBySize) {
  for (const TimelineCase& c : kTimelines) {
    SCOPED_TRACE(c.name);
    StartBout(c.weapon, c.weapon, true);
    Tick();
    TPlayer* f = Fighter(c.player2);
    if (c.extra == kSecondJump) TakeOff(c.player2);
    Strike(c.player2, c.extra);
    ASSERT_EQ(f->FAttackKind, c.kind);
    if (c.extra == kSecondJump) {
      ASSERT_EQ(f->FJumpState, 2);
    }
    ExpectPatternsInStrips(f);
    int created = 0, killed = 0, ended = 0, last = f->FAttackFrame;
    for (int i = 0; i < 300 && !ended; ++i) {
      Tick();
      ExpectPatternsInStrips(f);
      if (f->FAttackKind == 0) {
        ended = last + 1;
        break;
      }
      last = f->FAttackFrame;
      const bool alive = EffectOf(f) != nullptr;
      if (alive) {
        EXPECT_EQ(EffectOf(f)->Kind, c.slash) << "frame " << f->FAttackFrame;
      }
      if (alive && !created) created = f->FAttackFrame;
      if (!alive && created && !killed) killed = f->FAttackFrame;
    }
    EXPECT_EQ(created, c.created);
    EXPECT_EQ(killed, c.killed);
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(f->FAttackFrame, 0);
    EXPECT_EQ(f->FHitPoints + Fighter(!c.player2)->FHitPoints, 2000);  // nobody in reach
  }
}

// Where a part is and what it shows in one frame of an attack. Player 2's
// pattern numbers are the mirrored strip's (Sword 7, arms 6 patterns).
struct PoseCase {
  const char* name;
  bool player2;
  TWeapon weapon;
  AttackTimelineTest::Extra extra;
  int frame;
  PartIndex part;
  double x, y;
  int pattern;
};

constexpr PartIndex Weapon = kWeaponPart, RHand = kRHand, LHand = kLHand;

const PoseCase kPoses[] = {
    {"neutral 14 weapon", false, Durandal(), AttackTimelineTest::kNone, 14, Weapon, 51, 10, 4},
    {"neutral 14 weapon, player 2", true, Durandal(), AttackTimelineTest::kNone, 14, Weapon, -120, 8, 2},
    {"neutral 14 left arm, player 2", true, Durandal(), AttackTimelineTest::kNone, 14, LHand, -70, 27, 3},
    {"neutral 39 right arm, player 2", true, Durandal(), AttackTimelineTest::kNone, 39, RHand, -70, 19, 5},
    {"neutral 39 left arm stands, player 2", true, Durandal(), AttackTimelineTest::kNone, 39, LHand, -70, 30,
     5},
    {"neutral 42 weapon stands", false, Durandal(), AttackTimelineTest::kNone, 42, Weapon, 28, 10, 0},
    {"up 11 weapon, player 2", true, Durandal(), AttackTimelineTest::kUp, 11, Weapon, -82, -80, 1},
    {"up 29 right arm", false, Durandal(), AttackTimelineTest::kUp, 29, RHand, 0, 10, 5},
    {"down 36 weapon low", false, Durandal(), AttackTimelineTest::kDown, 36, Weapon, 20, 70, 1},
    {"down 36 right arm stands", false, Durandal(), AttackTimelineTest::kDown, 36, RHand, -5, 16, 0},
    {"down 53 weapon, player 2", true, Durandal(), AttackTimelineTest::kDown, 53, Weapon, -103, 52, 3},
    {"air 2 weapon, player 2", true, Durandal(), AttackTimelineTest::kJump, 2, Weapon, -100, 50, 3},
    {"air 11 weapon after landing", false, Durandal(), AttackTimelineTest::kJump, 11, Weapon, 13, 75, 6},
    {"knife 11 stabs", false, Dagger(), AttackTimelineTest::kNone, 11, Weapon, 5, 45, 0},
    {"knife 30 stabs, player 2", true, Dagger(), AttackTimelineTest::kNone, 30, Weapon, -70, 45, 0},
    {"knife 31 back, player 2", true, Dagger(), AttackTimelineTest::kNone, 31, Weapon, -55, 45, 0},
};

TEST_F(AttackTimelineTest, PartsTakeTheAttacksPosesOverTheStandingPose) {
  for (const PoseCase& c : kPoses) {
    SCOPED_TRACE(c.name);
    StartBout(c.weapon, c.weapon, true);
    Tick();
    TPlayer* f = Fighter(c.player2);
    Strike(c.player2, c.extra);
    RunTo(f, c.frame);
    const PartState& part = f->Parts[c.part];
    EXPECT_EQ(part.X, c.x);
    EXPECT_EQ(part.Y, c.y);
    EXPECT_EQ(part.FramePos, c.pattern);
  }
}

// The two slashes start with the same picture (mirrored) and switch together.
TEST_F(AttackTimelineTest, SlashPatternSwitchesOnItsFrames) {
  struct Case {
    bool player2;
    AttackTimelineTest::Extra extra;
    int first, frame, pattern;
  };
  for (const Case& c : {Case{false, kNone, 1, 23, 0}, Case{true, kNone, 0, 23, 1},
                        Case{false, kDown, 1, 28, 0}, Case{true, kDown, 0, 28, 1}}) {
    SCOPED_TRACE(c.player2 ? "player 2" : "player 1");
    StartBout(Durandal(), Durandal(), true);
    Tick();
    TPlayer* f = Fighter(c.player2);
    Strike(c.player2, c.extra);
    RunTo(f, c.frame - 1);
    ASSERT_NE(EffectOf(f), nullptr);
    EXPECT_EQ(EffectOf(f)->FramePos, c.first);
    Tick();
    EXPECT_EQ(EffectOf(f)->FramePos, c.pattern);
  }
}

// Begun in the second jump of the second-jump sword, the air attack stops
// that jump's arc just as it stops the first one's.
TEST_F(AttackTimelineTest, AirAttackDivesThreePixelsAFrameFromFrameNineThenCountsOn) {
  for (bool secondJump : {false, true}) {
    SCOPED_TRACE(secondJump ? "second jump" : "first jump");
    const TWeapon sword = secondJump ? MakeWeapon("フリューゲル", wcSword, 2, 3) : Durandal();
    StartBout(sword, Durandal(), true);
    Tick();
    if (secondJump) TakeOff(false);
    Strike(false, secondJump ? kSecondJump : kJump);
    ASSERT_EQ(Mine->FJumpState, secondJump ? 2 : 1);
    RunTo(Mine, 9);
    EXPECT_EQ(Mine->FJumpState, 0);
    ASSERT_NE(EffectOf(Mine), nullptr);
    double y = Mine->Y;
    int diveFrames = 0;
    while (Mine->FAttackFrame == 9) {
      Tick();
      if (Mine->FAttackFrame != 9) break;
      EXPECT_EQ(Mine->Y, y + 3);
      EXPECT_EQ(Mine->FWeaponSprite().X, 13);
      EXPECT_EQ(Mine->FJumpState, 0);
      y = Mine->Y;
      ++diveFrames;
    }
    EXPECT_GT(diveFrames, 0);
    EXPECT_EQ(Mine->Y, 297);  // landed exactly on the ground line
    EXPECT_EQ(Mine->FAttackFrame, 10);
    Tick();
    EXPECT_EQ(Mine->FAttackFrame, 11);
    CloseForm();
  }
}

TEST_F(AttackTimelineTest, AirAttackBegunTooLateEndsAtTheLandingWithNoEffect) {
  for (bool player2 : {false, true}) {
    SCOPED_TRACE(player2 ? "player 2" : "player 1");
    StartBout(Durandal(), Durandal(), true);
    Tick();
    TPlayer* f = Fighter(player2);
    const auto jump = [&](bool down) { player2 ? PadButton(1, down) : Key(kVkX, down); };
    jump(true);
    Tick();
    jump(false);
    // Fall until a few frames before the ground, then attack.
    for (int i = 0; i < 200 && (f->Y < 297 - 15 || f->FJumpTimer > 60); ++i) Tick();
    ASSERT_NE(f->FJumpState, 0);
    Strike(player2, kNone);
    ASSERT_EQ(f->FAttackKind, 4);
    int ticks = 0;
    while (f->FAttackKind != 0 && ticks < 20) {
      EXPECT_EQ(EffectOf(f), nullptr);
      EXPECT_NE(f->FJumpState, 0);
      Tick();
      ++ticks;
    }
    EXPECT_EQ(f->FAttackKind, 0);
    EXPECT_EQ(f->FJumpState, 0);
    EXPECT_EQ(f->Y, 297);
    EXPECT_EQ(EffectOf(f), nullptr);
  }
}

// Player 1 holds Z next to player 2: the slash is made in frame 15 and hits
// in the same pass; player 2 stays immune until the attack's last frame, and
// the next attack (Z still held) hits again.
TEST_F(AttackTimelineTest, RoadOfOneBlow) {
  StartBout(Durandal(), Durandal());
  Tick();
  Enemy->X = 240;  // torso and head inside the slash's far band
  Cues();
  Key(kVkZ, true);
  const int end = 3 * Mine->FSize + 29;
  for (int n = 1; n <= end; ++n) {
    Tick();
    SCOPED_TRACE(n);
    const bool hit = n >= 15;
    EXPECT_EQ(Enemy->FHitPoints, hit ? 1000 - 8 * 7 : 1000);
    EXPECT_EQ(Cues(), n == 15 ? std::vector<std::string>{"Hit"} : std::vector<std::string>{});
    const bool immune = hit && n < end;
    EXPECT_EQ(Enemy->FBodySprite().Collidable, !immune);
    EXPECT_EQ(Enemy->FHeadSprite().Collidable, !immune);
  }
  EXPECT_EQ(Mine->FAttackKind, 0);
  RunTo(Mine, 15);
  EXPECT_EQ(Enemy->FHitPoints, 1000 - 2 * 56);
  EXPECT_EQ(Cues(), std::vector<std::string>{"Hit"});
}

// The box lives from its creation to the kill frame; a victim stepping in
// after that is safe.
TEST_F(AttackTimelineTest, NoHitAfterTheKillFrame) {
  struct Case {
    int enterBefore;  // the frame before whose tick player 2 steps into the band
    bool hit;
  };
  for (const Case& c : {Case{40, true}, Case{42, false}}) {
    SCOPED_TRACE(c.enterBefore);
    StartBout(Durandal(), Durandal());
    Tick();
    Enemy->X = 400;
    Strike(false, kNone);
    RunTo(Mine, c.enterBefore - 1);
    Enemy->X = 240;
    Tick();
    for (int i = 0; i < 30; ++i) Tick();
    EXPECT_EQ(Enemy->FHitPoints, c.hit ? 944 : 1000);
  }
}

// Seven stabs of 150 from full health leave -50: nothing clamps. The knife
// wins from either side, and 150 left falls to one stab.
TEST_F(AttackTimelineTest, KnifeFellsAFullOpponentInSevenStabs) {
  for (bool player2 : {false, true}) {
    SCOPED_TRACE(player2 ? "player 2 stabs" : "player 1 stabs");
    StartBout(player2 ? Durandal() : Dagger(), player2 ? Dagger() : Durandal(), true);
    Tick();
    TPlayer* victim = Fighter(!player2);
    Enemy->X = player2 ? 170 : 160;
    Press(player2, kNone, true);  // held: each stab starts the frame after the last one ends
    std::vector<int> hp;
    for (int i = 0; i < 7 * 41 + 5; ++i) {
      const int before = victim->FHitPoints;
      Tick();
      if (victim->FHitPoints != before) hp.push_back(victim->FHitPoints);
    }
    EXPECT_EQ(hp, (std::vector<int>{850, 700, 550, 400, 250, 100, -50}));
    EXPECT_TRUE(victim->FFallen);
    EXPECT_TRUE(BoutOver);
    Press(player2, kNone, false);
  }
  StartBout(Dagger(), Durandal());
  Tick();
  Enemy->X = 160;
  Enemy->FHitPoints = 150;
  Strike(false, kNone);
  RunTo(Mine, 10);
  EXPECT_EQ(Enemy->FHitPoints, 0);
  EXPECT_TRUE(Enemy->FFallen);
}

}  // namespace
}  // namespace varnel
