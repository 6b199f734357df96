/*
 * Turns one fixed habit into controls from the signed distance to the other fighter, negative once
 * it has been passed. Timed presses follow tick_, which counts calls to Decide, and the random
 * ones come from the seeded generator.
 */
#include "cpu/ScriptedPlayer.h"

namespace varnel {

ScriptedPlayer::ScriptedPlayer(int side, Habit habit, uint64_t seed)
    : side_(side), habit_(habit), rng_(seed) {}

Controls ScriptedPlayer::Decide(const BattleState& s, const TickInput& /*last*/) {
  const TPlayer& me = s.Fighters[side_];
  const double dx = s.Fighters[1 - side_].X - me.X;
  const double ahead = side_ == 0 ? dx : -dx;
  const Controls::Bit fwd = side_ == 0 ? Controls::kRight : Controls::kLeft;
  const Controls::Bit bwd = side_ == 0 ? Controls::kLeft : Controls::kRight;
  Controls c;
  const int t = tick_++;
  switch (habit_) {
    // Nobody turns round: a player that has been passed walks back.
    case Habit::WalkAndAttack:
      if (ahead < 0)
        c.Set(bwd, true);
      else if (ahead > 110)
        c.Set(fwd, true);
      else
        c.Set(Controls::kAttack, t % 4 < 2);
      break;
    case Habit::JumpAndDive:
      if (ahead < 0) {
        c.Set(bwd, true);
      } else if (ahead > 200) {
        c.Set(fwd, true);
      } else {
        // A 60-tick round: jump held for ticks 0 to 11, forward for 0 to 9, attack on 10 and 11,
        // then nothing.
        const int k = t % 60;
        c.Set(fwd, k < 10);
        c.Set(Controls::kJump, k < 12);
        c.Set(Controls::kAttack, k >= 10 && k < 12);
      }
      break;
    case Habit::KeepAndShoot:
      if (ahead < 220)
        c.Set(bwd, true);
      else if (ahead > 320)
        c.Set(fwd, true);
      c.Set(Controls::kDown, t % 50 < 4);
      c.Set(Controls::kAttack, t % 50 < 2);
      break;
    case Habit::RandomButtons:
      // A draw of n holds for n + 1 ticks, the drawing tick included: with 1, the next call lowers
      // hold_ to 0 and the one after draws again.
      if (hold_-- <= 0) {
        hold_ = rng_.Between(1, 30);
        held_.bits = static_cast<uint8_t>(rng_.Next() & Controls::kAllBits);
      }
      c = held_;
      break;
  }
  return c;
}

}  // namespace varnel
