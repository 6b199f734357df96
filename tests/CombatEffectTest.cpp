// Attack effects and their hit boxes: what the factory makes for each kind,
// which sprites a box may hurt, and what a melee hit does to its victim.
#include <gtest/gtest.h>

#include "support/CombatFixture.h"

namespace varnel {
namespace {

using namespace testing;

using CombatEffectTest = CombatFixture;

struct KindRow {
  uint8_t kind;
  bool player2;  // made under Enemy from MirrorEffect, else under Mine from EffectList
  int item, pattern;
  double x, y;
  double boxX;
  int boxW, boxH, factor;
};

// The effect kinds with the geometry of the pictures they use.
const KindRow kKindRows[] = {
    {0, true, 2, 0, -133, -20, 0, 85, 168, 7},   {1, false, 2, 1, -28, -20, 86, 85, 168, 7},
    {2, false, 1, 0, -45, -70, 0, 200, 70, 5},   {3, true, 1, 0, -133, -70, 0, 200, 70, 5},
    {4, false, 0, 1, -28, -20, 86, 85, 168, 10}, {5, true, 0, 0, -133, -20, 0, 85, 168, 10},
    {6, false, 3, 0, 8, 140, 0, 48, 31, 15},     {7, true, 3, 0, -60, 140, 0, 48, 31, 15},
    {10, false, 5, 0, 55, 35, 0, 23, 29, 15},    {11, true, 5, 0, -79, 35, 0, 23, 29, 15},
};

TEST_F(CombatEffectTest, EachKindTakesItsPlayersPictureOffsetsBoxAndDamage) {
  // Different powers on the two sides show whose FPower the damage uses.
  StartBout(MakeWeapon("ツヴァイハンダー", wcSword, 4, 4), MakeWeapon("天叢雲剣", wcSword, 2, 2));
  for (const KindRow& r : kKindRows) {
    SCOPED_TRACE(static_cast<int>(r.kind));
    TPlayer* owner = r.player2 ? static_cast<TPlayer*>(Enemy) : Mine;
    TDXImageList& list = r.player2 ? form->MirrorEffect : form->EffectList;
    TAtackEffect* effect = CreateAttackEffect(owner, r.kind);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Parent(), owner);
    EXPECT_EQ(effect->Image, list.Items(r.item));
    EXPECT_EQ(effect->FramePos, r.pattern);
    EXPECT_EQ(effect->X, r.x);
    EXPECT_EQ(effect->Y, r.y);
    EXPECT_EQ(effect->Width, list.Items(r.item)->GetPatternWidth());
    EXPECT_EQ(effect->Height, list.Items(r.item)->GetPatternHeight());
    EXPECT_EQ(effect->FDamage, owner->FPower * r.factor);
    EXPECT_TRUE(effect->Collidable && effect->Movable && effect->Visible);

    TCollision* box = effect->FCollision;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Parent(), effect);
    EXPECT_EQ(box->X, r.boxX);
    EXPECT_EQ(box->Y, 0);
    EXPECT_EQ(box->Width, r.boxW);
    EXPECT_EQ(box->Height, r.boxH);
    EXPECT_TRUE(box->Collidable);
    effect->Kill();
  }
  EXPECT_EQ(Mine->FPower * 7, 63);
  EXPECT_EQ(Enemy->FPower * 7, 49);
}

TEST_F(CombatEffectTest, KindOutsideTheTableIsAProgrammingError) {
  StartBout();
  const int before = form->DXSpriteEngine->SpriteCount();
  for (int kind : {8, 9, 12, 255}) {
#ifdef NDEBUG
    EXPECT_EQ(CreateAttackEffect(Mine, static_cast<uint8_t>(kind)), nullptr) << kind;
#else
    EXPECT_DEATH(CreateAttackEffect(Mine, static_cast<uint8_t>(kind)), "kind outside the table") << kind;
#endif
  }
  EXPECT_EQ(form->DXSpriteEngine->SpriteCount(), before);
}

// Which parts a hit box laid over them in one frame may hurt.
struct FilterCase {
  const char* name;
  bool byPlayer2;                                 // whose box it is
  Rect (*target)(TPlayer& mine, TPlayer& enemy);  // where it lies
  bool hits;
};

Rect Bounds(TSprite* s) {
  return s->GetBounds();
}
Rect TorsoAndHead(TPlayer& f) {
  return CombatFixture::Union(Bounds(f.FBodySprite), Bounds(f.FHeadSprite));
}
// The part of a leg below the torso, which the leg's top overlaps.
Rect LowerLeg(TPlayer& f, TSprite* leg) {
  Rect r = Bounds(leg);
  r.top = Bounds(f.FBodySprite).bottom;
  return r;
}
Rect WholeFighter(TPlayer& f) {
  Rect r = TorsoAndHead(f);
  for (TSprite* p : {static_cast<TSprite*>(f.FLLegSprite), static_cast<TSprite*>(f.FRLegSprite),
                     static_cast<TSprite*>(f.FLHandSprite), static_cast<TSprite*>(f.FWeaponSprite)})
    r = CombatFixture::Union(r, Bounds(p));
  return r;
}

const FilterCase kFilterCases[] = {
    {"player 1 over torso and head", false, [](TPlayer&, TPlayer& e) { return TorsoAndHead(e); }, true},
    {"player 2 over torso and head", true, [](TPlayer& m, TPlayer&) { return TorsoAndHead(m); }, true},
    {"player 1 over the head alone", false, [](TPlayer&, TPlayer& e) { return Bounds(e.FHeadSprite); }, true},
    {"player 1 over a leg alone", false, [](TPlayer&, TPlayer& e) { return LowerLeg(e, e.FLLegSprite); },
     false},
    {"player 2 over a leg alone", true, [](TPlayer& m, TPlayer&) { return LowerLeg(m, m.FRLegSprite); },
     false},
    {"player 1 over the weapon alone", false,
     [](TPlayer&, TPlayer& e) {
       Rect w = Bounds(e.FWeaponSprite);
       return Rect{w.left, w.top, Bounds(e.FRLegSprite).left, e.FBodySprite->GetBounds().top};
     },
     false},
    {"player 1 over its own fighter", false, [](TPlayer& m, TPlayer&) { return WholeFighter(m); }, false},
    {"player 2 over its own fighter", true, [](TPlayer&, TPlayer& e) { return WholeFighter(e); }, false},
};

TEST_F(CombatEffectTest, BoxHurtsOnlyTheOpponentsTorsoOrHeadAndOnlyOnce) {
  for (const FilterCase& c : kFilterCases) {
    SCOPED_TRACE(c.name);
    StartBout();
    Tick();
    TPlayer* owner = c.byPlayer2 ? static_cast<TPlayer*>(Enemy) : Mine;
    TPlayer* victim = c.byPlayer2 ? static_cast<TPlayer*>(Mine) : Enemy;
    TCollision* box = BoxOver(owner, c.byPlayer2 ? 0 : 1, c.target(*Mine, *Enemy));
    Cues();
    Tick();
    const int damage = c.hits ? 8 * 7 : 0;
    EXPECT_EQ(victim->FHitPoints, 1000 - damage);
    EXPECT_EQ(owner->FHitPoints, 1000);
    EXPECT_EQ(Cues(), c.hits ? std::vector<std::string>{"Hit"} : std::vector<std::string>{});
    EXPECT_EQ(victim->FBodySprite->Collidable, !c.hits);
    EXPECT_EQ(victim->FHeadSprite->Collidable, !c.hits);
    // Hurt for 40 frames; player 2's own step has already counted one off.
    if (c.hits) {
      EXPECT_EQ(victim->FHurtTimer, c.byPlayer2 ? 40 : 39);
    }
    // Legs stay open to magic shots either way.
    EXPECT_TRUE(victim->FLLegSprite->Collidable && victim->FRLegSprite->Collidable);
    if (!c.hits) {
      EXPECT_TRUE(box->Collidable && !box->Dying);
    }
  }
}

TEST_F(CombatEffectTest, HitBoxesOfBothFightersIgnoreEachOther) {
  StartBout();
  Tick();
  Cues();
  const Rect empty{300, 100, 350, 150};
  TCollision* mine = BoxOver(Mine, 1, empty);
  TCollision* enemy = BoxOver(Enemy, 0, empty);
  Tick();
  EXPECT_FALSE(mine->Dying);
  EXPECT_FALSE(enemy->Dying);
  EXPECT_EQ(Mine->FHitPoints, 1000);
  EXPECT_EQ(Enemy->FHitPoints, 1000);
  EXPECT_TRUE(Cues().empty());
}

TEST_F(CombatEffectTest, HitBoxIsFreedAtTheEndOfTheAdvanceItsEffectStays) {
  StartBout();
  Tick();
  TCollision* box = BoxOver(Mine, 1, TorsoAndHead(*Enemy));
  auto* effect = static_cast<TAtackEffect*>(box->Parent());
  const int before = form->DXSpriteEngine->SpriteCount();
  Tick();
  EXPECT_EQ(form->DXSpriteEngine->SpriteCount(), before - 1);
  ASSERT_EQ(effect->Count(), 0);
  EXPECT_FALSE(effect->Dying);
}

// Hurt face, the fall, and when the fallen fighter's step notices it.
TEST_F(CombatEffectTest, LethalHitLeavesNegativeHitPointsAndFells) {
  struct Case {
    bool byPlayer2;
    bool boutOverInTheSameFrame;  // player 2 steps after player 1's box, player 1 before player 2's
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.byPlayer2 ? "player 2 hits" : "player 1 hits");
    StartBout();
    Tick();
    TPlayer* owner = c.byPlayer2 ? static_cast<TPlayer*>(Enemy) : Mine;
    TPlayer* victim = c.byPlayer2 ? static_cast<TPlayer*>(Mine) : Enemy;
    victim->FHitPoints = 50;
    BoxOver(owner, c.byPlayer2 ? 0 : 1, TorsoAndHead(*victim));
    Tick();
    EXPECT_EQ(victim->FHitPoints, 50 - 56);
    EXPECT_TRUE(victim->FFallen);
    EXPECT_FALSE(owner->FFallen);
    EXPECT_EQ(BoutOver, c.boutOverInTheSameFrame);
    Tick();
    EXPECT_TRUE(BoutOver);
  }
}

TEST_F(CombatEffectTest, BothFellInOneAdvanceIsADraw) {
  StartBout();
  Tick();
  Mine->FHitPoints = 56;
  Enemy->FHitPoints = 10;
  // Player 2's box was already out when player 1's box fells it: the fallen
  // fighter's step stops, but its box still checks in the same pass.
  BoxOver(Enemy, 0, TorsoAndHead(*Mine));
  BoxOver(Mine, 1, TorsoAndHead(*Enemy));
  Cues();
  Tick();
  EXPECT_TRUE(Mine->FFallen);
  EXPECT_TRUE(Enemy->FFallen);
  EXPECT_EQ(Mine->FHitPoints, 0);
  EXPECT_EQ(Enemy->FHitPoints, -46);
  EXPECT_EQ(Cues(), (std::vector<std::string>{"Hit", "Hit"}));
  Tick();
  EXPECT_TRUE(BoutOver);
}

}  // namespace
}  // namespace varnel
