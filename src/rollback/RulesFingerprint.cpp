/*
 * Plays a fixed set of seeded bouts and folds the hash of each state into one number.
 * FingerprintBouts runs them and hands each state to a callback, so a check given its own callback
 * sees the very states RulesFingerprint hashes.
 */
#include "rollback/RulesFingerprint.h"

namespace varnel::rollback {

void FingerprintBouts(std::span<const FighterDef> weapons, const SideArt& player1Art,
                      const SideArt& player2Art, const std::function<void(const BattleState&)>& seen) {
  constexpr int kTicks = 480;
  uint32_t lcg = 12345;
  // One stream runs through all the bouts, so a bout that ends earlier shifts the controls of
  // those after it.
  auto next = [&] { return (lcg = lcg * 1103515245u + 12345u) >> 16; };
  for (const FighterDef& a : weapons) {
    for (const FighterDef& b : weapons) {
      BattleDef def;
      def.fighters[0] = a;
      def.fighters[1] = b;
      def.art[0] = player1Art;
      def.art[1] = player2Art;
      BattleState state = NewBout(def);
      // Both players hold random controls for a few ticks at a time.
      TickInput input;
      for (int t = 0; t < kTicks && !state.BoutOver; ++t) {
        if (t % 7 == 0) input.player[0].bits = static_cast<uint8_t>(next() & Controls::kAllBits);
        if (t % 5 == 0) input.player[1].bits = static_cast<uint8_t>(next() & Controls::kAllBits);
        Step(state, input);
        seen(state);
      }
    }
  }
}

uint64_t RulesFingerprint(std::span<const FighterDef> weapons, const SideArt& player1Art,
                          const SideArt& player2Art) {
  uint64_t h = 14695981039346656037ull;
  FingerprintBouts(weapons, player1Art, player2Art,
                   [&](const BattleState& state) { h = (h ^ Hash(state)) * 1099511628211ull; });
  return h;
}

}  // namespace varnel::rollback
