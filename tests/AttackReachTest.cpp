// Attack reach: the distances a ground attack lands at, found by halving, are the
// ones a scan of every pixel finds, for every weapon, side and attack; and
// the two sides' reaches differ as their pictures do.
#include <gtest/gtest.h>

#include "Arena.h"
#include "battle/Battle.h"
#include "battle/FrameData.h"
#include "cpu/Reach.h"
#include "match/Catalogue.h"

namespace varnel {
namespace {

BattleState BoutOf(const WeaponRow& w, const arena::Art& art) {
  BattleDef def;
  def.fighters[0] = def.fighters[1] = FighterDef{w.index, w.category, w.power, w.size, w.special};
  def.art[0] = art.side[0];
  def.art[1] = art.side[1];
  return NewBout(def);
}

// The attack from a standing start with the other standing `ahead` in front,
// played to its end: did the slash land?
bool LandsAt(const BattleState& start, int side, uint8_t kind, int ahead) {
  BattleState s = start;
  s.Fighters[side].X = 200;
  s.Fighters[1 - side].X = 200 + (side == 0 ? ahead : -ahead);
  if (side == 1) s.Fighters[1].X += 200, s.Fighters[0].X += 200;
  TickInput in;
  in.player[side].bits = static_cast<uint8_t>(Controls::kAttack | (kind == 2   ? Controls::kUp
                                                                   : kind == 3 ? Controls::kDown
                                                                               : 0));
  const int before = s.Fighters[1 - side].FHitPoints;
  for (int k = 0; k < 120; ++k) {
    Step(s, in);
    in.player[side].bits = 0;
    if (s.Fighters[1 - side].FHurtTimer > 0) return true;
    if (s.Fighters[1 - side].FHitPoints != before) return false;
  }
  return false;
}

TEST(Reach, HalvingFindsWhatEveryPixelShows) {
  const arena::Art art = arena::LoadArt();
  for (const WeaponRow& w : CatalogueRows()) {
    const BattleState s = BoutOf(w, art);
    for (int side = 0; side < 2; ++side) {
      for (uint8_t kind = 1; kind <= 3; ++kind) {
        int lo = -1, hi = -1, landings = 0;
        for (int d = 0; d <= 400; ++d) {
          if (!LandsAt(s, side, kind, d)) continue;
          if (lo < 0) lo = d;
          hi = d;
          ++landings;
        }
        const ReachSpan r = ReachOf(s, side, kind);
        // One unbroken span, so its edges say it all.
        EXPECT_EQ(landings, hi - lo + 1) << w.name << " side " << side << " kind " << int(kind);
        EXPECT_EQ(r.lo, lo) << w.name << " side " << side << " kind " << int(kind);
        EXPECT_EQ(r.hi, hi) << w.name << " side " << side << " kind " << int(kind);
      }
    }
  }
}

// Player 1's pictures lay the slash out further ahead than player 2's
// mirrored ones: the same attack reaches differently from each side.
TEST(Reach, EachSideHasItsOwn) {
  const arena::Art art = arena::LoadArt();
  const BattleState s = BoutOf(CatalogueRows()[0], art);
  struct Case {
    int side;
    uint8_t kind;
    int lo, hi;
  };
  for (const Case c : {Case{0, 1, 41, 161}, Case{1, 1, 31, 151}, Case{0, 2, 0, 173}, Case{1, 2, 0, 151}}) {
    const ReachSpan r = ReachOf(s, c.side, c.kind);
    EXPECT_EQ(r.lo, c.lo) << c.side << " " << int(c.kind);
    EXPECT_EQ(r.hi, c.hi) << c.side << " " << int(c.kind);
  }
  EXPECT_EQ(LongestReach(s, 0), 173);
  EXPECT_EQ(LongestReach(s, 1), 151);
}

}  // namespace
}  // namespace varnel
