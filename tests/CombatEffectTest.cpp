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
    TPlayer* owner = r.player2 ? Enemy : Mine;
    const TDXImageList& list = r.player2 ? pictures.mirrorEffect : pictures.effect;
    EffectState* effect = CreateAttackEffect(State(), owner->Side, r.kind);
    ASSERT_NE(effect, nullptr);
    // The slash is its owner's, and it is the attack's live one.
    EXPECT_EQ(effect, &owner->Effect);
    EXPECT_EQ(owner->FAttackEffect(), effect);
    // The view draws the kind's item from the plain or the mirrored list.
    EXPECT_EQ(effect->Kind, r.kind);
    EXPECT_EQ(EffectKindOf(effect->Kind).mirrored, r.player2);
    EXPECT_EQ(EffectKindOf(effect->Kind).item, r.item);
    EXPECT_EQ(effect->FramePos, r.pattern);
    EXPECT_EQ(effect->X, r.x);
    EXPECT_EQ(effect->Y, r.y);
    EXPECT_EQ(effect->Width, list.Items(r.item)->GetPatternWidth());
    EXPECT_EQ(effect->Height, list.Items(r.item)->GetPatternHeight());
    EXPECT_EQ(effect->FDamage, owner->FPower * r.factor);
    EXPECT_EQ(effect->Life, kLive);

    EXPECT_EQ(effect->BoxLife, kLive);
    EXPECT_EQ(effect->BoxX, r.boxX);
    EXPECT_EQ(effect->BoxY, 0);
    EXPECT_EQ(effect->BoxWidth, r.boxW);
    EXPECT_EQ(effect->BoxHeight, r.boxH);
    effect->Life = kDying;
  }
  EXPECT_EQ(Mine->FPower * 7, 63);
  EXPECT_EQ(Enemy->FPower * 7, 49);
}

TEST_F(CombatEffectTest, KindOutsideTheTableIsAProgrammingError) {
  StartBout();
  const int before = SpriteCount(State());
  for (int kind : {8, 9, 12, 255}) {
#ifdef NDEBUG
    EXPECT_EQ(CreateAttackEffect(State(), Mine->Side, static_cast<uint8_t>(kind)), nullptr) << kind;
#else
    EXPECT_DEATH(CreateAttackEffect(State(), Mine->Side, static_cast<uint8_t>(kind)),
                 "kind outside the table")
        << kind;
#endif
  }
  EXPECT_EQ(SpriteCount(State()), before);
  EXPECT_EQ(Mine->Effect.Life, kGone);
}

// Which parts a hit box laid over them in one frame may hurt.
struct FilterCase {
  const char* name;
  bool byPlayer2;                                 // whose box it is
  Rect (*target)(TPlayer& mine, TPlayer& enemy);  // where it lies
  bool hits;
};

Rect Bounds(const TPlayer& f, const PartState& part) {
  return BattleFixture::BoxOf(f, part);
}
Rect TorsoAndHead(TPlayer& f) {
  return CombatFixture::Union(Bounds(f, f.FBodySprite()), Bounds(f, f.FHeadSprite()));
}
// The part of a leg below the torso, which the leg's top overlaps.
Rect LowerLeg(TPlayer& f, const PartState& leg) {
  Rect r = Bounds(f, leg);
  r.top = Bounds(f, f.FBodySprite()).bottom;
  return r;
}
Rect WholeFighter(TPlayer& f) {
  Rect r = TorsoAndHead(f);
  for (const PartState* p : {&f.FLLegSprite(), &f.FRLegSprite(), &f.FLHandSprite(), &f.FWeaponSprite()})
    r = CombatFixture::Union(r, Bounds(f, *p));
  return r;
}

const FilterCase kFilterCases[] = {
    {"player 1 over torso and head", false, [](TPlayer&, TPlayer& e) { return TorsoAndHead(e); }, true},
    {"player 2 over torso and head", true, [](TPlayer& m, TPlayer&) { return TorsoAndHead(m); }, true},
    {"player 1 over the head alone", false, [](TPlayer&, TPlayer& e) { return Bounds(e, e.FHeadSprite()); },
     true},
    {"player 1 over a leg alone", false, [](TPlayer&, TPlayer& e) { return LowerLeg(e, e.FLLegSprite()); },
     false},
    {"player 2 over a leg alone", true, [](TPlayer& m, TPlayer&) { return LowerLeg(m, m.FRLegSprite()); },
     false},
    {"player 1 over the weapon alone", false,
     [](TPlayer&, TPlayer& e) {
       Rect w = Bounds(e, e.FWeaponSprite());
       return Rect{w.left, w.top, Bounds(e, e.FRLegSprite()).left, Bounds(e, e.FBodySprite()).top};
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
    TPlayer* owner = c.byPlayer2 ? Enemy : Mine;
    TPlayer* victim = c.byPlayer2 ? Mine : Enemy;
    BoxOver(owner, c.byPlayer2 ? 0 : 1, c.target(*Mine, *Enemy));
    Cues();
    Tick();
    const int damage = c.hits ? 8 * 7 : 0;
    EXPECT_EQ(victim->FHitPoints, 1000 - damage);
    EXPECT_EQ(owner->FHitPoints, 1000);
    EXPECT_EQ(Cues(), c.hits ? std::vector<std::string>{"Hit"} : std::vector<std::string>{});
    EXPECT_EQ(victim->FBodySprite().Collidable, !c.hits);
    EXPECT_EQ(victim->FHeadSprite().Collidable, !c.hits);
    // Hurt for 40 frames; player 2's own step has already counted one off.
    if (c.hits) {
      EXPECT_EQ(victim->FHurtTimer, c.byPlayer2 ? 40 : 39);
    }
    // Legs stay open to magic shots either way.
    EXPECT_TRUE(victim->FLLegSprite().Collidable && victim->FRLegSprite().Collidable);
    if (!c.hits) {
      EXPECT_EQ(owner->Effect.BoxLife, kLive);
    }
  }
}

TEST_F(CombatEffectTest, HitBoxesOfBothFightersIgnoreEachOther) {
  StartBout();
  Tick();
  Cues();
  const Rect empty{300, 100, 350, 150};
  BoxOver(Mine, 1, empty);
  BoxOver(Enemy, 0, empty);
  Tick();
  EXPECT_EQ(Mine->Effect.BoxLife, kLive);
  EXPECT_EQ(Enemy->Effect.BoxLife, kLive);
  EXPECT_EQ(Mine->FHitPoints, 1000);
  EXPECT_EQ(Enemy->FHitPoints, 1000);
  EXPECT_TRUE(Cues().empty());
}

TEST_F(CombatEffectTest, HitBoxIsFreedAtTheEndOfTheAdvanceItsEffectStays) {
  StartBout();
  Tick();
  BoxOver(Mine, 1, TorsoAndHead(*Enemy));
  const int before = SpriteCount(State());
  Tick();
  ASSERT_EQ(Enemy->FHitPoints, 1000 - 56);
  EXPECT_EQ(SpriteCount(State()), before - 1);
  EXPECT_EQ(Mine->Effect.BoxLife, kGone);
  EXPECT_EQ(HitBoxes(), 0);
  EXPECT_EQ(Mine->Effect.Life, kLive);
  EXPECT_EQ(Effects(), 1);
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
    TPlayer* owner = c.byPlayer2 ? Enemy : Mine;
    TPlayer* victim = c.byPlayer2 ? Mine : Enemy;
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
