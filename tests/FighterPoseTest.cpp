// Fighter assembly and poses: the spawn's parts and their drawing order, the
// standing pose of both players, knife assembly, leg poses, the head's faces and the fallen pose.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>

#include "battle/PoseTables.h"
#include "platform/Surface.h"
#include "support/BattleFixture.h"
#include "view/BoutView.h"

namespace varnel {
namespace {

using namespace testing;

struct Placed {
  double x, y;
  int pattern;
};

void ExpectPart(const PartState& part, Placed want, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_DOUBLE_EQ(part.X, want.x);
  EXPECT_DOUBLE_EQ(part.Y, want.y);
  EXPECT_EQ(static_cast<int>(part.FramePos), want.pattern);
}

using FighterPoseTest = BattleFixture;

TEST_F(FighterPoseTest, SpawnBuildsSevenPartsInCreationOrderWithHurtBoxes) {
  StartBout();
  // The body list's items of the parts, in creation order (left arm, torso,
  // face, sword, right arm, left leg, right leg).
  const int items[] = {2, 0, 1, 6, 3, 5, 4};
  for (TPlayer* f : {Mine, Enemy}) {
    SCOPED_TRACE(f == Mine ? "player 1" : "player 2");
    ASSERT_EQ(std::size(f->Parts), 7u);
    const PartState* created[] = {&f->FLHandSprite(),  &f->FBodySprite(),  &f->FHeadSprite(),
                                  &f->FWeaponSprite(), &f->FRHandSprite(), &f->FLLegSprite(),
                                  &f->FRLegSprite()};
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(&f->Parts[i], created[i]);
      EXPECT_EQ(f->Parts[i].Item, items[i]) << "part " << i;
      EXPECT_TRUE(f->Parts[i].Visible) << "part " << i;
    }
    EXPECT_TRUE(f->FBodySprite().Collidable && f->FHeadSprite().Collidable && f->FLLegSprite().Collidable &&
                f->FRLegSprite().Collidable);
    EXPECT_FALSE(f->FLHandSprite().Collidable || f->FRHandSprite().Collidable ||
                 f->FWeaponSprite().Collidable);
    EXPECT_EQ(f->FAttackEffect(), nullptr);
    EXPECT_EQ(f->FHitPoints, 1000);
    EXPECT_TRUE(f->FMagicReady);
  }
  // Player 1 is sized by the body list, player 2 by its mirror, item by item.
  const TDXImageList* lists[2] = {&form->BodyList, &form->MirrorList};
  for (int side : {0, 1})
    for (int i = 0; i < SideArt::kBodyItems; ++i) {
      SCOPED_TRACE(::testing::Message() << "side " << side << " item " << i);
      const PictureSize& size = State().Art[side].body[i];
      EXPECT_EQ(size.width, lists[side]->Items(i)->GetPatternWidth());
      EXPECT_EQ(size.height, lists[side]->Items(i)->GetPatternHeight());
      EXPECT_EQ(size.patterns, lists[side]->Items(i)->PatternCount());
    }
  EXPECT_EQ(Mine->FLHandSprite().Width, 76);
  EXPECT_EQ(Mine->FLHandSprite().Height, 70);
  EXPECT_EQ(Mine->FRLegSprite().Width, 47);
  // Player 2's arms, legs and weapon count their poses from the end of
  // these strips (its torso and head are addressed directly: see the
  // standing pose).
  const PictureSize* p2 = State().Art[1].body;
  EXPECT_EQ(p2[kLHandItem].patterns, 6);
  EXPECT_EQ(p2[kRHandItem].patterns, 6);
  EXPECT_EQ(p2[kLLegItem].patterns, 3);
  EXPECT_EQ(p2[kRLegItem].patterns, 3);
  EXPECT_EQ(p2[kSwordItem].patterns, 7);
  EXPECT_EQ(Mine->X, 100);
  EXPECT_EQ(Enemy->X, 540);
}

// The newest part is drawn first: the right leg at the back, the left arm
// in front. All seven parts of player 1 laid on one spot show it.
TEST_F(FighterPoseTest, PartsAreDrawnFromTheRightLegAtTheBackToTheLeftArmInFront) {
  StartBout();
  Tick();
  BattleState s = State();
  TPlayer& f = s.Fighters[0];
  f.X = 200;
  f.Y = 150;
  for (PartState& part : f.Parts) part.X = part.Y = 0;
  s.Fighters[1].X = 2000;  // off the screen: not drawn
  const BoutPictures pictures{{&form->BodyList, &form->MirrorList}, {&form->EffectList, &form->MirrorEffect}};
  Surface drawn(640, 480);
  drawn.Clear(0);
  DrawBoutSprites(drawn, s, pictures);
  const auto paint = [&](std::initializer_list<PartIndex> backToFront) {
    Surface out(640, 480);
    out.Clear(0);
    for (PartIndex i : backToFront)
      form->BodyList.Items(f.Parts[i].Item)->Draw(out, 200, 150, f.Parts[i].FramePos);
    return out.Pixels();
  };
  // (Compared whole, without printing a screenful of pixels.)
  EXPECT_TRUE(drawn.Pixels() == paint({kRLeg, kLLeg, kRHand, kWeaponPart, kHeadPart, kBodyPart, kLHand}));
  // The pictures overlap, so the other order would show.
  EXPECT_FALSE(drawn.Pixels() == paint({kLHand, kBodyPart, kHeadPart, kWeaponPart, kRHand, kLLeg, kRLeg}));
}

TEST_F(FighterPoseTest, WeaponDecidesRatingsSpecialAndTrainingCopiesPlayerOne) {
  struct Case {
    TWeapon weapon;
    uint8_t special;
  };
  const Case cases[] = {
      {MakeWeapon("フリューゲル", wcSword, 2, 3), 1},
      {MakeWeapon("フリューゲル", wcKnife, 2, 3), 1},  // the row's special, not the category
      {MakeWeapon("アサシンダガー", wcKnife, 5, 1), 2},
      {MakeWeapon("ガルム", wcMagic, 2, 3), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon.Name);
    StartBout(c.weapon, MakeWeapon("天叢雲剣", wcSword, 2, 2), false, pmTraining);
    EXPECT_EQ(Mine->FSpecial, c.special);
    EXPECT_EQ(Mine->FPower, c.weapon.Power + 5);
    EXPECT_EQ(Mine->FSize, c.weapon.Size + 5);
    EXPECT_EQ(form->Bout.Records[1].Name, c.weapon.Name);
    EXPECT_EQ(Enemy->FWeapon.Category, c.weapon.Category);
    EXPECT_EQ(Enemy->FWeapon.Power, c.weapon.Power);
    EXPECT_EQ(Enemy->FWeapon.Size, c.weapon.Size);
    EXPECT_EQ(Enemy->FSpecial, c.special);
    CloseForm();
  }
  StartBout(MakeWeapon("ガルム", wcMagic, 2, 3), MakeWeapon("天叢雲剣", wcSword, 2, 2), false, pmVersus);
  EXPECT_EQ(form->Bout.Records[1].Name, "天叢雲剣");
  EXPECT_EQ(Enemy->FWeapon.Category, wcSword);
  EXPECT_EQ(Enemy->FSpecial, 0);
  EXPECT_EQ(Enemy->FSize, 7);
}

TEST_F(FighterPoseTest, StandingPoseOfBothPlayers) {
  StartBout();
  Tick();
  // Player 2's strips are mirrored: pose 0 of an arm is pattern 5, of a leg 2,
  // of the sword 6; its unhurt face is pattern 1.
  ExpectPart(Mine->FWeaponSprite(), {28, 10, 0}, "p1 weapon");
  ExpectPart(Mine->FBodySprite(), {-11, 22, 0}, "p1 body");
  ExpectPart(Mine->FHeadSprite(), {-18, -25, 0}, "p1 head");
  ExpectPart(Mine->FLHandSprite(), {-5, 30, 0}, "p1 lhand");
  ExpectPart(Mine->FRHandSprite(), {-5, 16, 0}, "p1 rhand");
  ExpectPart(Mine->FLLegSprite(), {-28, 85, 0}, "p1 lleg");
  ExpectPart(Mine->FRLegSprite(), {5, 85, 0}, "p1 rleg");
  ExpectPart(Enemy->FWeaponSprite(), {-103, 10, 6}, "p2 weapon");
  ExpectPart(Enemy->FBodySprite(), {-12, 22, 0}, "p2 body");
  ExpectPart(Enemy->FHeadSprite(), {-19, -25, 1}, "p2 head");
  ExpectPart(Enemy->FLHandSprite(), {-70, 30, 5}, "p2 lhand");
  ExpectPart(Enemy->FRHandSprite(), {-70, 16, 5}, "p2 rhand");
  ExpectPart(Enemy->FLLegSprite(), {-15, 85, 2}, "p2 lleg");
  ExpectPart(Enemy->FRLegSprite(), {-50, 85, 2}, "p2 rleg");
  // Parts follow the anchor without being touched.
  Mine->X += 7;
  EXPECT_DOUBLE_EQ(PartWorldX(*Mine, Mine->FBodySprite()), 100 + 7 - 11);
  EXPECT_EQ(BoxOf(*Mine, Mine->FBodySprite()).left, 100 + 7 - 11);
}

TEST_F(FighterPoseTest, KnifeFighterShowsTheKnifeHandAndNoArms) {
  const TWeapon knife = MakeWeapon("アサシンダガー", wcKnife, 5, 1);
  StartBout(knife, knife);
  Tick(3);
  for (TPlayer* f : {Mine, Enemy}) {
    EXPECT_FALSE(f->FLHandSprite().Visible);
    EXPECT_FALSE(f->FRHandSprite().Visible);
    EXPECT_EQ(f->FWeaponSprite().Width, 66);
    EXPECT_EQ(f->FWeaponSprite().Height, 12);
  }
  // The knife hand is item 8 of each side's own list; player 2's strip has
  // one pattern, so its pose 0 is pattern 0.
  EXPECT_EQ(Mine->FWeaponSprite().Item, kAsHandItem);
  EXPECT_EQ(Enemy->FWeaponSprite().Item, kAsHandItem);
  EXPECT_EQ(State().Art[1].body[kAsHandItem].patterns, 1);
  ExpectPart(Mine->FWeaponSprite(), {-10, 45, 0}, "p1 knife");
  ExpectPart(Enemy->FWeaponSprite(), {-55, 45, 0}, "p2 knife");
}

// The three leg phases of the walk, player 1 walking right and player 2
// left, each forward: one frame of walking shows phase 1, eleven phase 2,
// twenty-one phase 3.
TEST_F(FighterPoseTest, LegPosesOfBothPlayers) {
  struct Case {
    int ticks;
    Placed mineL, mineR, enemyL, enemyR;
  };
  // Player 2's patterns are m(k) = 2 - k.
  const Case cases[] = {
      {1, {-30, 83, 0}, {0, 85, 2}, {-15, 85, 2}, {-50, 85, 0}},
      {11, {-35, 82, 2}, {5, 85, 1}, {-7, 85, 0}, {-50, 85, 1}},
      {21, {-18, 82, 1}, {3, 85, 1}, {-25, 82, 1}, {-50, 85, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "walked " << c.ticks);
    StartBout(3, 3, true);
    Key(kVkRight, true);
    PadAxis(0, -32768);
    Tick(c.ticks);
    ASSERT_EQ(Mine->FWalkFrame, c.ticks);
    ASSERT_EQ(Enemy->FWalkFrame, c.ticks);
    ExpectPart(Mine->FLLegSprite(), c.mineL, "p1 lleg");
    ExpectPart(Mine->FRLegSprite(), c.mineR, "p1 rleg");
    ExpectPart(Enemy->FLLegSprite(), c.enemyL, "p2 lleg");
    ExpectPart(Enemy->FRLegSprite(), c.enemyR, "p2 rleg");
    // Nothing else moves.
    ExpectPart(Mine->FBodySprite(), {-11, 22, 0}, "p1 body");
    ExpectPart(Enemy->FLHandSprite(), {-70, 30, 5}, "p2 lhand");
    Key(kVkRight, false);
    CloseForm();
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
    ExpectPart(Mine->FLLegSprite(), c.lLeg, "p1 lleg");
    Key(c.vk, false);
    CloseForm();
  }
  // In the air the legs keep the standing pose.
  StartBout();
  Key(kVkX, true);
  Key(kVkRight, true);
  Tick(5);
  ExpectPart(Mine->FLLegSprite(), {-28, 85, 0}, "p1 lleg in the air");
  EXPECT_GT(Mine->X, 100);
}

TEST_F(FighterPoseTest, HeadShowsTheHurtFaceWhileTheTimerRuns) {
  StartBout();
  Mine->FHurtTimer = 2;
  Enemy->FHurtTimer = 2;
  Tick();  // posed with 2, then counted down to 1
  EXPECT_EQ(Mine->FHeadSprite().FramePos, 1);
  EXPECT_EQ(Enemy->FHeadSprite().FramePos, 0);
  EXPECT_EQ(Mine->FHurtTimer, 1);
  Tick(2);
  EXPECT_EQ(Mine->FHeadSprite().FramePos, 0);
  EXPECT_EQ(Enemy->FHeadSprite().FramePos, 1);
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
    ExpectPart(Mine->FBodySprite(), {-112, 22, 0}, "p1 fallen body");
    ExpectPart(Enemy->FBodySprite(), {-12, 22, 0}, "p2 fallen body");
    for (TPlayer* f : {Mine, Enemy}) {
      EXPECT_EQ(f->FBodySprite().Width, 101);
      EXPECT_EQ(f->FBodySprite().Height, 135);
      EXPECT_TRUE(f->FBodySprite().Visible);
      for (const PartState* p : {&f->FHeadSprite(), &f->FLHandSprite(), &f->FRHandSprite(), &f->FLLegSprite(),
                                 &f->FRLegSprite(), &f->FWeaponSprite()})
        EXPECT_FALSE(p->Visible);
    }
    EXPECT_EQ(Mine->X, 100);  // the fallen never move
    EXPECT_EQ(Enemy->X, 540);
    EXPECT_TRUE(BoutOver);
  }
  // The lying body is item 7 of each side's own list.
  EXPECT_EQ(Mine->FBodySprite().Item, kLoseItem);
  EXPECT_EQ(Enemy->FBodySprite().Item, kLoseItem);
}

}  // namespace
}  // namespace varnel
