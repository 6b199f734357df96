// Fighter assembly and poses: the spawn's parts, the standing pose of both
// players, knife assembly, leg poses, the head's faces and the fallen pose.
#include <gtest/gtest.h>

#include "fighters/TBodySprite.h"
#include "fighters/THeadSprite.h"
#include "fighters/TWeaponSprite.h"
#include "support/BattleFixture.h"

namespace varnel {
namespace {

using namespace testing;

struct Placed {
  double x, y;
  int pattern;
};

void ExpectPart(const TPartSprite* part, Placed want, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_DOUBLE_EQ(part->X, want.x);
  EXPECT_DOUBLE_EQ(part->Y, want.y);
  EXPECT_EQ(static_cast<int>(part->FramePos), want.pattern);
}

using FighterPoseTest = BattleFixture;

TEST_F(FighterPoseTest, SpawnBuildsSevenPartsInDrawingOrderWithHurtBoxes) {
  StartBout();
  for (TPlayer* f : {static_cast<TPlayer*>(Mine), static_cast<TPlayer*>(Enemy)}) {
    ASSERT_EQ(f->Count(), 7);
    const TSprite* created[] = {f->FLHandSprite, f->FBodySprite, f->FHeadSprite, f->FWeaponSprite,
                                f->FRHandSprite, f->FLLegSprite, f->FRLegSprite};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(f->Items(i), created[i]);
    // Newest first: the right leg at the back, the left arm in front.
    const std::vector<TSprite*> back_to_front = {f->FRLegSprite,   f->FLLegSprite, f->FRHandSprite,
                                                 f->FWeaponSprite, f->FHeadSprite, f->FBodySprite,
                                                 f->FLHandSprite};
    EXPECT_EQ(f->DrawOrder(), back_to_front);
    EXPECT_TRUE(f->FBodySprite->Collidable && f->FHeadSprite->Collidable && f->FLLegSprite->Collidable &&
                f->FRLegSprite->Collidable);
    EXPECT_FALSE(f->FLHandSprite->Collidable || f->FRHandSprite->Collidable || f->FWeaponSprite->Collidable);
    for (const TSprite* part : created) EXPECT_FALSE(part->Movable);
    EXPECT_EQ(f->Width, 0);
    EXPECT_EQ(f->Height, 0);
    EXPECT_EQ(f->FHitPoints, 1000);
    EXPECT_TRUE(f->FMagicReady);
  }
  EXPECT_EQ(Mine->FBodySprite->Image, form->BodyList.Items(0));
  EXPECT_EQ(Enemy->FBodySprite->Image, form->MirrorList.Items(0));
  EXPECT_EQ(Mine->FWeaponSprite->Image, form->BodyList.Items(6));
  EXPECT_EQ(Mine->FLHandSprite->Width, 76);
  EXPECT_EQ(Mine->FLHandSprite->Height, 70);
  EXPECT_EQ(Mine->FRLegSprite->Width, 47);
  // Only player 2's arms, legs and weapon count their patterns.
  EXPECT_EQ(Enemy->FLHandSprite->FrameCount, 6);
  EXPECT_EQ(Enemy->FRHandSprite->FrameCount, 6);
  EXPECT_EQ(Enemy->FLLegSprite->FrameCount, 3);
  EXPECT_EQ(Enemy->FRLegSprite->FrameCount, 3);
  EXPECT_EQ(Enemy->FWeaponSprite->FrameCount, 7);
  EXPECT_EQ(Enemy->FBodySprite->FrameCount, 0);
  EXPECT_EQ(Enemy->FHeadSprite->FrameCount, 0);
  EXPECT_EQ(Mine->FLLegSprite->FrameCount, 0);
  EXPECT_EQ(Mine->X, 100);
  EXPECT_EQ(Enemy->X, 540);
}

TEST_F(FighterPoseTest, WeaponDecidesRatingsSpecialAndTrainingCopiesPlayerOne) {
  struct Case {
    TWeapon weapon;
    uint8_t special;
  };
  const Case cases[] = {
      {MakeWeapon("フリューゲル", wcSword, 2, 3), 1},
      {MakeWeapon("フリューゲル", wcKnife, 2, 3), 1},  // the name comes first
      {MakeWeapon("アサシンダガー", wcKnife, 5, 1), 2},
      {MakeWeapon("ガルム", wcMagic, 2, 3), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon.Name);
    StartBout(c.weapon, MakeWeapon("天叢雲剣", wcSword, 2, 2), false, pmTraining);
    EXPECT_EQ(Mine->FSpecial, c.special);
    EXPECT_EQ(Mine->FPower, c.weapon.Power + 5);
    EXPECT_EQ(Mine->FSize, c.weapon.Size + 5);
    EXPECT_EQ(Enemy->FWeapon.Name, c.weapon.Name);
    EXPECT_EQ(Enemy->FSpecial, c.special);
    CloseForm();
  }
  StartBout(MakeWeapon("ガルム", wcMagic, 2, 3), MakeWeapon("天叢雲剣", wcSword, 2, 2), false, pmVersus);
  EXPECT_EQ(Enemy->FWeapon.Name, "天叢雲剣");
  EXPECT_EQ(Enemy->FSize, 7);
}

TEST_F(FighterPoseTest, StandingPoseOfBothPlayers) {
  StartBout();
  Tick();
  // Player 2's strips are mirrored: pose 0 of an arm is pattern 5, of a leg 2,
  // of the sword 6; its unhurt face is pattern 1.
  ExpectPart(Mine->FWeaponSprite, {28, 10, 0}, "p1 weapon");
  ExpectPart(Mine->FBodySprite, {-11, 22, 0}, "p1 body");
  ExpectPart(Mine->FHeadSprite, {-18, -25, 0}, "p1 head");
  ExpectPart(Mine->FLHandSprite, {-5, 30, 0}, "p1 lhand");
  ExpectPart(Mine->FRHandSprite, {-5, 16, 0}, "p1 rhand");
  ExpectPart(Mine->FLLegSprite, {-28, 85, 0}, "p1 lleg");
  ExpectPart(Mine->FRLegSprite, {5, 85, 0}, "p1 rleg");
  ExpectPart(Enemy->FWeaponSprite, {-103, 10, 6}, "p2 weapon");
  ExpectPart(Enemy->FBodySprite, {-12, 22, 0}, "p2 body");
  ExpectPart(Enemy->FHeadSprite, {-19, -25, 1}, "p2 head");
  ExpectPart(Enemy->FLHandSprite, {-70, 30, 5}, "p2 lhand");
  ExpectPart(Enemy->FRHandSprite, {-70, 16, 5}, "p2 rhand");
  ExpectPart(Enemy->FLLegSprite, {-15, 85, 2}, "p2 lleg");
  ExpectPart(Enemy->FRLegSprite, {-50, 85, 2}, "p2 rleg");
  // Parts follow the anchor without being touched.
  Mine->X += 7;
  EXPECT_DOUBLE_EQ(Mine->FBodySprite->WorldX(), 100 + 7 - 11);
}

TEST_F(FighterPoseTest, KnifeFighterShowsTheKnifeHandAndNoArms) {
  const TWeapon knife = MakeWeapon("アサシンダガー", wcKnife, 5, 1);
  StartBout(knife, knife);
  Tick(3);
  for (TPlayer* f : {static_cast<TPlayer*>(Mine), static_cast<TPlayer*>(Enemy)}) {
    EXPECT_FALSE(f->FLHandSprite->Visible);
    EXPECT_FALSE(f->FRHandSprite->Visible);
    EXPECT_EQ(f->FWeaponSprite->Width, 66);
    EXPECT_EQ(f->FWeaponSprite->Height, 12);
  }
  EXPECT_EQ(Mine->FWeaponSprite->Image, form->BodyList.Items(8));
  EXPECT_EQ(Enemy->FWeaponSprite->Image, form->MirrorList.Items(8));
  EXPECT_EQ(Enemy->FWeaponSprite->FrameCount, 1);
  ExpectPart(Mine->FWeaponSprite, {-10, 45, 0}, "p1 knife");
  ExpectPart(Enemy->FWeaponSprite, {-55, 45, 0}, "p2 knife");
}

TEST_F(FighterPoseTest, LegPosesOfBothPlayers) {
  struct Case {
    void (TPlayer::*pose)();
    Placed mineL, mineR, enemyL, enemyR;
  };
  // Player 2's patterns are m(k) = 2 - k.
  const Case cases[] = {
      {&TPlayer::LegPose1, {-30, 83, 0}, {0, 85, 2}, {-15, 85, 2}, {-50, 85, 0}},
      {&TPlayer::LegPose2, {-35, 82, 2}, {5, 85, 1}, {-7, 85, 0}, {-50, 85, 1}},
      {&TPlayer::LegPose3, {-18, 82, 1}, {3, 85, 1}, {-25, 82, 1}, {-50, 85, 1}},
  };
  StartBout();
  for (const Case& c : cases) {
    Mine->ResetPose();
    Enemy->ResetPose();
    (Mine->*c.pose)();
    (Enemy->*c.pose)();
    ExpectPart(Mine->FLLegSprite, c.mineL, "p1 lleg");
    ExpectPart(Mine->FRLegSprite, c.mineR, "p1 rleg");
    ExpectPart(Enemy->FLLegSprite, c.enemyL, "p2 lleg");
    ExpectPart(Enemy->FRLegSprite, c.enemyR, "p2 rleg");
    // Nothing else moves.
    ExpectPart(Mine->FBodySprite, {-11, 22, 0}, "p1 body");
    ExpectPart(Enemy->FLHandSprite, {-70, 30, 5}, "p2 lhand");
  }
}

TEST_F(FighterPoseTest, WalkingPicksTheLegPhaseForwardAndInReverseBackward) {
  struct Case {
    int vk, ticks;
    Placed lLeg;
  };
  const Case cases[] = {
      {kVkRight, 10, {-30, 83, 0}}, {kVkRight, 11, {-35, 82, 2}}, {kVkRight, 21, {-18, 82, 1}},
      {kVkLeft, 10, {-18, 82, 1}},  {kVkLeft, 20, {-35, 82, 2}},  {kVkLeft, 21, {-30, 83, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.vk << " for " << c.ticks);
    StartBout();
    Key(c.vk, true);
    Tick(c.ticks);
    ExpectPart(Mine->FLLegSprite, c.lLeg, "p1 lleg");
    Key(c.vk, false);
    CloseForm();
  }
  // In the air the legs keep the standing pose.
  StartBout();
  Key(kVkX, true);
  Key(kVkRight, true);
  Tick(5);
  ExpectPart(Mine->FLLegSprite, {-28, 85, 0}, "p1 lleg in the air");
  EXPECT_GT(Mine->X, 100);
}

TEST_F(FighterPoseTest, HeadShowsTheHurtFaceWhileTheTimerRuns) {
  StartBout();
  Mine->FHurtTimer = 2;
  Enemy->FHurtTimer = 2;
  Tick();  // posed with 2, then counted down to 1
  EXPECT_EQ(Mine->FHeadSprite->FramePos, 1);
  EXPECT_EQ(Enemy->FHeadSprite->FramePos, 0);
  EXPECT_EQ(Mine->FHurtTimer, 1);
  Tick(2);
  EXPECT_EQ(Mine->FHeadSprite->FramePos, 0);
  EXPECT_EQ(Enemy->FHeadSprite->FramePos, 1);
  EXPECT_EQ(Enemy->FHurtTimer, 0);
}

TEST_F(FighterPoseTest, FallenPoseLiesAwayFromTheOpponentWithoutDrifting) {
  StartBout(3, 3, true);
  Mine->FFallen = true;
  Enemy->FFallen = true;
  Key(kVkRight, true);
  PadAxis(0, -32768);
  for (int i = 0; i < 3; ++i) {
    Tick();
    ExpectPart(Mine->FBodySprite, {-112, 22, 0}, "p1 fallen body");
    ExpectPart(Enemy->FBodySprite, {-12, 22, 0}, "p2 fallen body");
    for (TPlayer* f : {static_cast<TPlayer*>(Mine), static_cast<TPlayer*>(Enemy)}) {
      EXPECT_EQ(f->FBodySprite->Width, 101);
      EXPECT_EQ(f->FBodySprite->Height, 135);
      EXPECT_TRUE(f->FBodySprite->Visible);
      for (TSprite* p : {static_cast<TSprite*>(f->FHeadSprite), static_cast<TSprite*>(f->FLHandSprite),
                         static_cast<TSprite*>(f->FRHandSprite), static_cast<TSprite*>(f->FLLegSprite),
                         static_cast<TSprite*>(f->FRLegSprite), static_cast<TSprite*>(f->FWeaponSprite)})
        EXPECT_FALSE(p->Visible);
    }
    EXPECT_EQ(Mine->X, 100);  // the fallen never move
    EXPECT_EQ(Enemy->X, 540);
    EXPECT_TRUE(BoutOver);
  }
  EXPECT_EQ(Mine->FBodySprite->Image, form->BodyList.Items(7));
  EXPECT_EQ(Enemy->FBodySprite->Image, form->MirrorList.Items(7));
}

}  // namespace
}  // namespace varnel
