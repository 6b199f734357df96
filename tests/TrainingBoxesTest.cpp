// The training hit boxes: every frame an attack's box tests is drawn, its
// last one (which the step takes away) and the one it hits in included,
// for each ground attack and the knife, from either side; the legs, which
// only shots find, have a colour of their own.
#include <gtest/gtest.h>

#include "Arena.h"
#include "battle/Battle.h"
#include "battle/FrameData.h"
#include "match/Catalogue.h"
#include "training/TrainingTools.h"
#include "view/HitBoxView.h"

namespace varnel {
namespace {

BattleState BoutWith(const WeaponRow& w, const arena::Art& art, double ahead, int side) {
  BattleDef def;
  def.fighters[0] = def.fighters[1] = FighterDef{w.index, w.category, w.power, w.size, w.special};
  def.art[0] = art.side[0];
  def.art[1] = art.side[1];
  BattleState s = NewBout(def);
  s.Fighters[side].X = 300;
  s.Fighters[1 - side].X = 300 + (side == 0 ? ahead : -ahead);
  return s;
}

// Frames in which side's hit box is shown over one attack from a standing start.
int ShownFrames(BattleState s, int side, uint8_t kind, bool* hit) {
  TrainingTools tools;
  TickInput in;
  in.player[side].bits = static_cast<uint8_t>(Controls::kAttack | (kind == 2   ? Controls::kUp
                                                                   : kind == 3 ? Controls::kDown
                                                                               : 0));
  int shown = 0;
  const int hp = s.Fighters[1 - side].FHitPoints;
  for (int k = 0; k < 200; ++k) {
    const BattleState before = s;
    Step(s, in);
    in.player[side].bits = 0;
    tools.Observe(before, s, in);
    for (const ShownHitBox& b : ShownHitBoxes(s, tools.Tested())) shown += b.side == side;
    if (k > 0 && s.Fighters[side].FAttackKind == 0) break;
  }
  *hit = s.Fighters[1 - side].FHitPoints != hp;
  return shown;
}

TEST(TrainingBoxes, EveryFrameTheBoxTestsIsShown) {
  const arena::Art art = arena::LoadArt();
  const auto rows = CatalogueRows();
  struct Case {
    int row;
    uint8_t kind;
  };
  // Durandal's three ground attacks and the knife's stab.
  for (const Case c : {Case{0, 1}, Case{0, 2}, Case{0, 3}, Case{7, 1}}) {
    for (int side = 0; side < 2; ++side) {
      const WeaponRow& w = rows[c.row];
      const BattleState far = BoutWith(w, art, 300, side);
      const TPlayer& f = far.Fighters[side];
      const AttackFrameData d = FrameDataOf(c.kind, f.FSpecial, f.FSize);
      bool hit = true;
      // Out of reach the box tests through all its active frames.
      EXPECT_EQ(ShownFrames(far, side, c.kind, &hit), d.active) << w.name << " kind " << int(c.kind);
      EXPECT_FALSE(hit);
      // In reach it lands in its first active frame and is gone in the
      // same step: that frame is shown too.
      const BattleState near = BoutWith(w, art, c.row == 7 ? 60 : 100, side);
      EXPECT_EQ(ShownFrames(near, side, c.kind, &hit), 1) << w.name << " kind " << int(c.kind);
      EXPECT_TRUE(hit);
    }
  }
}

TEST(TrainingBoxes, LegsHaveAColourOfTheirOwn) {
  for (const HitBoxColors& c : kHitBoxColors) {
    EXPECT_FALSE(c.legs == c.hurt);
    EXPECT_FALSE(c.legs == c.immune);
    EXPECT_FALSE(c.legs == c.hit);
  }
  EXPECT_FALSE(kHitBoxColors[0].legs == kHitBoxColors[1].legs);
}

}  // namespace
}  // namespace varnel
