#include "rollback/RulesFingerprint.h"

#include "battle/Battle.h"

namespace varnel::rollback {

uint64_t RulesFingerprint(const SideArt& player1Art, const SideArt& player2Art) {
  constexpr int kTicks = 400;
  const FighterDef kinds[] = {{0, 0, 6, 5, ""}, {1, 2, 5, 4, ""}, {2, 3, 4, 6, ""}};
  uint64_t h = 14695981039346656037ull;
  uint32_t seed = 12345;
  for (const FighterDef& a : kinds) {
    for (const FighterDef& b : kinds) {
      BattleDef def;
      def.fighters[0] = a;
      def.fighters[1] = b;
      def.art[0] = player1Art;
      def.art[1] = player2Art;
      BattleState s = NewBout(def);
      TickInput in;
      for (int t = 0; t < kTicks && !s.BoutOver; ++t) {
        // A small linear congruential stream: new controls every few ticks.
        seed = seed * 1664525u + 1013904223u;
        if ((seed >> 28) < 3)
          in.player[(seed >> 8) & 1].bits = static_cast<uint8_t>((seed >> 12) & Controls::kAllBits);
        Step(s, in);
      }
      h = (h ^ Hash(s)) * 1099511628211ull;
    }
  }
  return h;
}

}  // namespace varnel::rollback
