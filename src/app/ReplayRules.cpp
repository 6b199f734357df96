/*
 * Plays scripted bouts through the battle rules and folds their final states into one number. The
 * controls come from a small generator with a fixed seed, so equal rules and art give the same
 * result on each run.
 */
#include "app/ReplayRules.h"

#include "select/WeaponCatalogue.h"

namespace varnel {

uint64_t RulesFingerprint(const SideArt& art1, const SideArt& art2) {
  std::span<const WeaponRow> rows = CatalogueRows();
  uint64_t fingerprint = 1469598103934665603ull;
  uint32_t lcg = 12345;
  // The low bits of such a generator repeat quickly, so the upper 16 are used.
  auto next = [&] { return (lcg = lcg * 1103515245u + 12345u) >> 16; };
  for (size_t i = 0; i < rows.size(); ++i) {
    const WeaponRow& a = rows[i];
    // With 10 rows, row 8 meets row 1.
    const WeaponRow& b = rows[(i + 3) % rows.size()];
    BattleDef def;
    def.fighters[0] = FighterDef{a.index, a.category, a.power, a.size, a.name};
    def.fighters[1] = FighterDef{b.index, b.category, b.power, b.size, b.name};
    def.art[0] = art1;
    def.art[1] = art2;
    BattleState state = NewBout(def);
    // Both players hold random controls for a few ticks at a time.
    TickInput input;
    for (int t = 0; t < 600; ++t) {
      if (t % 7 == 0) input.player[0].bits = static_cast<uint8_t>(next() & Controls::kAllBits);
      if (t % 5 == 0) input.player[1].bits = static_cast<uint8_t>(next() & Controls::kAllBits);
      Step(state, input);
    }
    // Multiplying after each XOR makes the order of the bouts count.
    fingerprint = (fingerprint ^ Hash(state)) * 1099511628211ull;
  }
  return fingerprint;
}

}  // namespace varnel
