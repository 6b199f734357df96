// Magic shots: fired in frame 36 of a magic weapon's downward attack, one at
// a time per fighter, flying at leg height until they touch the opponent or
// leave the screen.
#include <gtest/gtest.h>

#include <optional>

#include "support/CombatFixture.h"

namespace varnel {
namespace {

using namespace testing;

struct CombatMagicTest : CombatFixture {
  // Holds (or releases) down and attack for one player.
  void HoldDownAttack(bool player2, bool down) {
    if (player2) {
      PadButton(0, down);
      PadAxis(1, down ? 32767 : 0);
    } else {
      Key(kVkZ, down);
      Key(kVkDown, down);
    }
  }
  void DownAttack(bool player2) {
    HoldDownAttack(player2, true);
    Tick();
    HoldDownAttack(player2, false);
  }
  // The fighter's shot in flight, if any.
  ShotState* ShotOf(bool player2) {
    for (int i = 0; i < State().ShotCount; ++i)
      if (State().Shots[i].Caster == (player2 ? 1 : 0)) return &State().Shots[i];
    return nullptr;
  }
  static Rect ShotRect(const ShotState& shot) {
    const SpriteBox b = ShotBox(shot);
    return Rect{b.left, b.top, b.right, b.bottom};
  }
  TPlayer* Fighter(bool player2) { return player2 ? Enemy : Mine; }
};

TEST_F(CombatMagicTest, ShotLeavesInFrame36AtLegHeightWithItsWeaponsPattern) {
  for (bool player2 : {false, true}) {
    for (int index = 0; index < 3; ++index) {
      SCOPED_TRACE((player2 ? "player 2, magic " : "player 1, magic ") + std::to_string(index));
      StartBout(Magic(index), Magic(index), true);
      Tick();
      TPlayer* f = Fighter(player2);
      DownAttack(player2);
      while (f->FAttackFrame < 35) Tick();
      ASSERT_EQ(Shots(), 0);
      EXPECT_TRUE(f->FMagicReady);
      Tick();
      ShotState* shot = ShotOf(player2);
      ASSERT_NE(shot, nullptr);
      EXPECT_EQ(Shots(), 1);
      EXPECT_FALSE(f->FMagicReady);
      // A sprite of the bout's own, not of its caster's, drawn from the
      // caster's effect list (the mirrored one for player 2).
      EXPECT_EQ(shot->Life, kLive);
      EXPECT_TRUE(shot->Collidable);
      EXPECT_EQ(shot->Caster, f->Side);
      EXPECT_EQ(shot->Width, (player2 ? pictures.mirrorEffect : pictures.effect).Items(4)->GetPatternWidth());
      EXPECT_EQ(shot->Height, (player2 ? pictures.mirrorEffect : pictures.effect).Items(4)->GetPatternHeight());
      EXPECT_EQ(shot->Width, 87);
      EXPECT_EQ(shot->Height, 24);
      EXPECT_EQ(shot->FramePos, index);
      EXPECT_EQ(shot->Y, 406);
      // Flush with the weapon part's far edge, and not moved in the frame it was fired.
      const double weaponLeft = PartWorldX(*f, f->FWeaponSprite());
      EXPECT_EQ(shot->X, player2 ? weaponLeft : weaponLeft + f->FWeaponSprite().Width - 87);
      EXPECT_EQ(shot->X, player2 ? 540 - 100 : 100 + 20 + 80 - 87);
      const double start = shot->X;
      Tick();
      shot = ShotOf(player2);
      ASSERT_NE(shot, nullptr);
      EXPECT_EQ(shot->X, start + (player2 ? -5 : 5));
      EXPECT_EQ(shot->Y, 406);
    }
  }
}

// Held down-attacks, the opponent out of the shot's way: the second attack
// finds the first shot still in flight and fires none (its slash still
// comes); the shot dies in the first frame it is fully off screen, and the
// third attack fires again.
TEST_F(CombatMagicTest, OneShotAtATimeUntilItLeavesTheScreen) {
  for (bool player2 : {false, true}) {
    SCOPED_TRACE(player2 ? "player 2" : "player 1");
    StartBout(Magic(1), Magic(1), true);
    Tick();
    TPlayer* f = Fighter(player2);
    // Put the opponent behind the caster.
    if (player2)
      Mine->X = 620;
    else
      Enemy->X = 30;
    HoldDownAttack(player2, true);
    const int length = 4 * f->FSize + 39;  // 71
    std::vector<int> firedAt;
    std::vector<double> lastX;
    int killedAt = 0;
    bool slashInSecondAttack = false;
    // Shots are values in slots, so a new one is told from the one in
    // flight by its place: the flying one has moved on by exactly its step.
    std::optional<double> flyingX;
    const double step = player2 ? -5 : 5;
    for (int tick = 1; tick <= 3 * length; ++tick) {
      Tick();
      const ShotState* shot = ShotOf(player2);
      if (shot && (!flyingX || shot->X != *flyingX + step)) firedAt.push_back(tick);
      if (!shot && flyingX) {
        killedAt = tick;
        EXPECT_TRUE(f->FMagicReady);
      }
      if (shot) lastX = {shot->X, shot->X + shot->Width};
      flyingX = shot ? std::optional<double>(shot->X) : std::nullopt;
      EXPECT_EQ(f->FMagicReady, shot == nullptr);
      if (tick > length && tick <= 2 * length && f->Effect.Life != kGone) slashInSecondAttack = true;
      if (killedAt == tick) {
        // Its last position still overlapped the screen by a few pixels.
        EXPECT_TRUE(player2 ? lastX[1] >= 0 : lastX[0] <= 640);
      }
    }
    HoldDownAttack(player2, false);
    EXPECT_EQ(firedAt, (std::vector<int>{36, 2 * length + 36}));
    EXPECT_EQ(killedAt, 36 + 106);
    EXPECT_TRUE(slashInSecondAttack);
    EXPECT_EQ(Mine->FHitPoints + Enemy->FHitPoints, 2000);
  }
}

// Both fire at once from the starting places: the shots pass through each
// other and their casters' own legs, then each takes 20 from the opponent.
TEST_F(CombatMagicTest, CrossingShotsIgnoreEachOtherAndTheirCasters) {
  StartBout(Magic(1), Magic(1), true);
  Tick();
  HoldDownAttack(false, true);
  HoldDownAttack(true, true);
  Tick();
  HoldDownAttack(false, false);
  HoldDownAttack(true, false);
  while (Mine->FAttackFrame < 36) Tick();
  Cues();
  bool crossed = false;
  for (int k = 1; k <= 57; ++k) {
    Tick();
    ASSERT_EQ(Shots(), 2) << k;
    const Rect a = ShotRect(*ShotOf(false)), b = ShotRect(*ShotOf(true));
    crossed = crossed || a.Overlaps(b);
  }
  EXPECT_TRUE(crossed);
  EXPECT_EQ(Mine->FHitPoints, 1000);
  EXPECT_EQ(Enemy->FHitPoints, 1000);
  Tick();  // player 2's shot reaches player 1's right leg first
  EXPECT_EQ(Mine->FHitPoints, 980);
  EXPECT_EQ(Enemy->FHitPoints, 1000);
  Tick();
  EXPECT_EQ(Enemy->FHitPoints, 980);
  EXPECT_EQ(Cues(), (std::vector<std::string>{"MagicHit", "MagicHit"}));
  EXPECT_EQ(Shots(), 0);
  EXPECT_TRUE(Mine->FMagicReady && Enemy->FMagicReady);
  // A shot hurts no more than that: no hurt face, no immunity.
  EXPECT_EQ(Mine->FHurtTimer, 0);
  EXPECT_TRUE(Mine->FBodySprite().Collidable && Mine->FHeadSprite().Collidable);
}

// The collision pass goes on with the siblings of a part it has hit, so a
// shot fired into both legs at once is offered both. One touch is one hit.
// The slash hit first, so torso and head are immune: the legs are not.
TEST_F(CombatMagicTest, ShotAcrossBothLegsHitsOnceEvenWhileTheVictimIsImmune) {
  for (bool player2 : {false, true}) {
    SCOPED_TRACE(player2 ? "player 2 casts" : "player 1 casts");
    StartBout(Magic(1), Magic(1), true);
    Tick();
    Enemy->X = 160;
    TPlayer* caster = Fighter(player2);
    TPlayer* victim = Fighter(!player2);
    DownAttack(player2);
    Cues();
    while (caster->FAttackFrame < 36) Tick();
    EXPECT_EQ(victim->FHitPoints, 1000 - 7 * 10);
    EXPECT_EQ(Cues(), std::vector<std::string>{"Hit"});
    ASSERT_FALSE(victim->FBodySprite().Collidable);
    ASSERT_NE(ShotOf(player2), nullptr);
    const Rect shot = ShotRect(*ShotOf(player2));
    Rect moved = shot;
    moved.left += player2 ? -5 : 5;
    moved.right += player2 ? -5 : 5;
    ASSERT_TRUE(moved.Overlaps(BoxOf(*victim, victim->FLLegSprite())));
    ASSERT_TRUE(moved.Overlaps(BoxOf(*victim, victim->FRLegSprite())));
    const int hurt = victim->FHurtTimer;
    ASSERT_GT(hurt, 1);
    Tick();
    EXPECT_EQ(victim->FHitPoints, 1000 - 70 - 20);
    EXPECT_EQ(Cues(), std::vector<std::string>{"MagicHit"});
    EXPECT_EQ(Shots(), 0);
    EXPECT_TRUE(caster->FMagicReady);
    // The shot neither re-arms the slash's immunity nor prolongs the hurt face.
    EXPECT_FALSE(victim->FBodySprite().Collidable || victim->FHeadSprite().Collidable);
    EXPECT_EQ(victim->FHurtTimer, hurt - 1);
  }
}

// The band of the shot is y 406 to 430. A victim whose lowest part ends at
// 406 only touches it; one pixel lower it is hit. A real jump at the right
// time lets the shot pass under.
TEST_F(CombatMagicTest, ShotPassesUnderAVictimAboveItsBand) {
  struct Case {
    double victimY;  // legs end at Y + 85 + 56
    int hp;
  };
  for (const Case& c : {Case{265, 1000}, Case{266, 980}}) {
    SCOPED_TRACE(c.victimY);
    StartBout(Magic(1), Magic(1), true);
    Tick();
    DownAttack(false);
    Enemy->Y = c.victimY;  // held there: its step moves Y only in a jump
    for (int i = 0; i < 36 + 100; ++i) Tick();
    EXPECT_EQ(Enemy->FHitPoints, c.hp);
  }

  StartBout(Magic(1), Magic(1), true);
  Tick();
  DownAttack(false);
  while (Mine->FAttackFrame < 36) Tick();
  for (int k = 1; k <= 45; ++k) Tick();
  PadButton(1, true);  // player 2 jumps as the shot comes near
  Tick();
  PadButton(1, false);
  bool passedUnder = false;
  for (int i = 0; i < 90; ++i) {
    Tick();
    const ShotState* shot = ShotOf(false);
    if (shot && ShotRect(*shot).left > BoxOf(*Enemy, Enemy->FLLegSprite()).right) passedUnder = true;
  }
  EXPECT_TRUE(passedUnder);
  EXPECT_EQ(Enemy->FJumpState, 0);
  EXPECT_EQ(Enemy->FHitPoints, 1000);
}

// A shot goes on after the bout is decided: the winner can still fall to it,
// and the result turns into a draw.
TEST_F(CombatMagicTest, ShotInFlightAfterTheWinCanFellTheWinner) {
  StartBout(Magic(1), Magic(1), true);
  Tick();
  Mine->FHitPoints = 20;
  Enemy->FHitPoints = 20;
  HoldDownAttack(false, true);
  HoldDownAttack(true, true);
  Tick();
  HoldDownAttack(false, false);
  HoldDownAttack(true, false);
  while (Mine->FAttackFrame < 36) Tick();
  for (int k = 1; k <= 58; ++k) Tick();
  EXPECT_TRUE(Mine->FFallen);  // at 0: one shot of 20 fells a fighter at 20
  EXPECT_EQ(Mine->FHitPoints, 0);
  EXPECT_FALSE(Enemy->FFallen);
  Tick();
  EXPECT_TRUE(BoutOver);
  EXPECT_TRUE(Enemy->FFallen);
  EXPECT_EQ(Enemy->FHitPoints, 0);
}

}  // namespace
}  // namespace varnel
