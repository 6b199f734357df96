// The rules' fingerprint (the online handshake's and the replays' rules
// hash): the same for the same rules, and changed by any change to a table
// the bout reads (each catalogue weapon's columns on either side, the
// pictures' sizes); its bouts reach every attack of every weapon on both
// sides and the second jump, so a change to those rules changes it too.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "battle/Battle.h"
#include "match/Catalogue.h"
#include "rollback/RulesFingerprint.h"

namespace varnel {
namespace {

SideArt Art() {
  SideArt art;
  for (auto& p : art.body) p = {24, 40, 8};
  for (auto& p : art.effect) p = {32, 16, 4};
  return art;
}

TEST(RulesFingerprint, AnyWeaponColumnOrPictureSizeChangesIt) {
  const std::vector<FighterDef> weapons = CatalogueFighters();
  const SideArt art = Art();
  const uint64_t base = rollback::RulesFingerprint(weapons, art, art);
  EXPECT_EQ(base, rollback::RulesFingerprint(weapons, art, art));
  std::set<uint64_t> seen{base};
  // Each weapon's every column, one at a time: all differ from the catalogue's
  // and from each other.
  for (size_t w = 0; w < weapons.size(); ++w) {
    for (int column = 0; column < 4; ++column) {
      std::vector<FighterDef> changed = weapons;
      FighterDef& d = changed[w];
      if (column == 0) d.power = static_cast<uint8_t>(d.power + 1);
      if (column == 1) d.size = static_cast<uint8_t>(d.size + 1);
      if (column == 2) d.special = static_cast<uint8_t>(d.special == 1 ? 0 : 1);
      if (column == 3) d.category = static_cast<uint8_t>(d.category == wcMagic ? wcSword : wcMagic);
      SCOPED_TRACE(testing::Message() << "weapon " << w << " column " << column);
      EXPECT_TRUE(seen.insert(rollback::RulesFingerprint(changed, art, art)).second);
    }
  }
  // A picture's size on either side.
  SideArt other = art;
  other.effect[0].width = 33;
  EXPECT_TRUE(seen.insert(rollback::RulesFingerprint(weapons, art, other)).second);
  EXPECT_TRUE(seen.insert(rollback::RulesFingerprint(weapons, other, art)).second);
  other = art;
  other.body[3].height = 41;
  EXPECT_TRUE(seen.insert(rollback::RulesFingerprint(weapons, other, art)).second);
}

TEST(RulesFingerprint, ItsBoutsReachEveryAttackOfEveryWeaponOnBothSides) {
  const std::vector<FighterDef> weapons = CatalogueFighters();
  const SideArt art = Art();
  // (side, category, special, attack kind) seen, and the second jump per side.
  std::set<std::tuple<int, int, int, int>> attacks;
  bool secondJump[2] = {false, false};
  rollback::FingerprintBouts(weapons, art, art, [&](const BattleState& s) {
    for (int side = 0; side < 2; ++side) {
      const TPlayer& f = s.Fighters[side];
      if (f.FAttackKind) attacks.insert({side, f.FWeapon.Category, f.FSpecial, f.FAttackKind});
      if (f.FSpecial == 1 && f.FJumpState == 2) secondJump[side] = true;
    }
  });
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    EXPECT_TRUE(secondJump[side]);
    for (const FighterDef& w : weapons) {
      for (int kind = 1; kind <= 4; ++kind)
        EXPECT_TRUE(attacks.count({side, w.category, w.special, kind}))
            << "category " << int(w.category) << " special " << int(w.special) << " kind " << kind;
    }
  }
}

}  // namespace
}  // namespace varnel
