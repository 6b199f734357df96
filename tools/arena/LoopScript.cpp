/*
 * Turns one loop into a fighter's controls, tick by tick. Decide stores the current state, takes
 * the opponent from a delayed one, and branches on the loop's kind; Strike supplies the buttons of
 * a move and Toward the steps that hold a distance. The counters and the ring of states advance on
 * each call and are never reset, so a script needs exactly one Decide per tick and a new object
 * per bout.
 */
#include "LoopScript.h"

#include <algorithm>
#include <cmath>

#include "battle/WeaponCategory.h"
#include "cpu/Reach.h"

namespace varnel::arena {

namespace {

constexpr uint8_t A = Controls::kAttack, U = Controls::kUp, D = Controls::kDown, J = Controls::kJump;

// Signed distance in the side's forward direction, right for side 0 and left for side 1. From 300
// to 420 it is 120 for side 0 and -120 for side 1; negative means the other is behind.
double Ahead(double mine, double other, int side) {
  return side == 0 ? other - mine : mine - other;
}

bool AtOwnWall(const TPlayer& f, int side) {
  return side == 0 ? f.X < 40 : f.X > 600;
}

}  // namespace

const char* MoveName(Move move) {
  switch (move) {
    case Move::Neutral:
      return "neutral";
    case Move::Up:
      return "up";
    case Move::Down:
      return "down";
    case Move::Air:
      return "air";
    case Move::Cycled:
      return "cycled";
    case Move::Count:
      break;
  }
  return "?";
}

std::string Loop::Name() const {
  const std::string m = MoveName(move);
  switch (kind) {
    case Kind::Band:
      return m + " at " + std::to_string(lo) + "-" + std::to_string(lo + 10) + " px";
    case Kind::Wall:
      return m + " from the own wall";
    case Kind::WallShoot:
      return "shots from the own wall";
    case Kind::Runaway:
      return "runs away";
    case Kind::Jumping:
      return "jumps all the time";
    case Kind::WhiffPunisher:
      return "whiff punisher, " + m;
    case Kind::Beginner:
      return "beginner-like";
    case Kind::Nothing:
      return "does nothing";
  }
  return "?";
}

LoopScript::LoopScript(int side, Loop loop, uint64_t seed) : side_(side), loop_(loop), rng_(seed) {}

// The controls that start (or carry on) the move now: the attack is held
// with its direction, so it starts at the first tick the fighter may.
Controls LoopScript::Strike(const BattleState& now, Move move) {
  const TPlayer& me = now.Fighters[side_];
  Controls c;
  if (move == Move::Cycled) {
    // Relies on Neutral, Up and Down being the first three values of Move: cycle_ 4 gives Up.
    move = static_cast<Move>(cycle_ % 3);
  }
  if (move == Move::Air) {
    // On the ground, jump is pressed only once no attack is running, and the count of airborne
    // calls restarts.
    if (me.FJumpState == 0) {
      airborne_ = 0;
      if (me.FAttackKind == 0) c.bits = J;
      return c;
    }
    ++airborne_;
    // Airborne calls 1 to 9 hold jump, and from the 6th on attack is pressed too while none is
    // running. The count only moves when Strike is called, so callers must keep calling it
    // throughout the jump.
    c.bits = static_cast<uint8_t>((airborne_ < 10 ? J : 0) | (airborne_ >= 6 && me.FAttackKind == 0 ? A : 0));
    return c;
  }
  if (me.FJumpState != 0) return c;
  c.bits = static_cast<uint8_t>(A | (move == Move::Up ? U : move == Move::Down ? D : 0));
  return c;
}

// Empty controls mean the distance already lies in [lo, hi], which Decide takes as the sign to
// strike. With 50 and 60, 45 steps back, 72 steps forward and 55 presses nothing.
Controls LoopScript::Toward(double ahead, int lo, int hi) const {
  Controls c;
  const Controls::Bit fwd = side_ == 0 ? Controls::kRight : Controls::kLeft;
  const Controls::Bit bwd = side_ == 0 ? Controls::kLeft : Controls::kRight;
  if (ahead < lo) c.Set(bwd, true);
  if (ahead > hi) c.Set(fwd, true);
  return c;
}

Controls LoopScript::Decide(const BattleState& state, const TickInput& /*last*/) {
  seen_[count_ % (kLag + 1)] = state;
  // The ring has 11 slots. When count_ is 25, the state goes to slot 3 and the view comes from
  // slot 4, stored ten calls earlier. During the first ten calls the view stays on the very first
  // state.
  const BattleState& view = seen_[(count_ - std::min<long>(count_, kLag)) % (kLag + 1)];
  ++count_;
  ++tick_;
  const TPlayer& me = state.Fighters[side_];
  const TPlayer& other = view.Fighters[1 - side_];
  // Mixes the own position now with the other's position as last seen.
  const double ahead = Ahead(me.X, other.X, side_);
  const bool attacking = me.FAttackKind != 0;
  const Controls::Bit fwd = side_ == 0 ? Controls::kRight : Controls::kLeft;
  const Controls::Bit bwd = side_ == 0 ? Controls::kLeft : Controls::kRight;
  Controls c;
  // Air has a fixed span instead of asking ReachOf, and Cycled is measured as the neutral attack.
  auto reachOf = [&](Move m) {
    if (m == Move::Air) return ReachSpan{0, 120};
    const uint8_t kind = m == Move::Up ? 2 : m == Move::Down ? 3 : 1;
    return ReachOf(state, side_, kind);
  };
  switch (loop_.kind) {
    case Loop::Kind::Band: {
      c = Toward(ahead, loop_.lo, loop_.lo + 10);
      // A move already begun is carried on even if the distance has left the band; otherwise the
      // jump's count would stop.
      if (c.bits == 0 || attacking || me.FJumpState != 0) c = Strike(state, loop_.move);
      break;
    }
    case Loop::Kind::Wall: {
      const ReachSpan r = reachOf(loop_.move);
      if (!AtOwnWall(me, side_) && !attacking && me.FJumpState == 0) c.Set(bwd, true);
      // Replaces the step back set above, so striking takes precedence over reaching the wall.
      if (attacking || me.FJumpState != 0 || ahead <= r.hi + 10) c = Strike(state, loop_.move);
      break;
    }
    case Loop::Kind::WallShoot:
      if (!AtOwnWall(me, side_) && !attacking) c.Set(bwd, true);
      if (AtOwnWall(me, side_) || attacking) c.bits = static_cast<uint8_t>(A | D);
      break;
    case Loop::Kind::Runaway: {
      // Uses real left and right rather than ahead, because after a jump over the other the two
      // have changed places.
      const double dx = me.X - other.X;
      const Controls::Bit away = dx >= 0 ? Controls::kRight : Controls::kLeft;
      const Controls::Bit toward = dx >= 0 ? Controls::kLeft : Controls::kRight;
      const bool cornered = (me.X < 60 || me.X > 580) && std::fabs(dx) < 170;
      // Keeps the chosen direction for 30 more ticks; recomputing it in mid-jump would turn the
      // fighter round once it had passed the other.
      if (hold_ > 0) {
        --hold_;
        c.bits = static_cast<uint8_t>(J | intent_);
      } else if (cornered && me.FJumpState == 0) {
        // Over its head, and away on the other side.
        intent_ = toward;
        hold_ = 30;
        c.bits = static_cast<uint8_t>(J | toward);
      } else {
        c.Set(away, true);
      }
      break;
    }
    case Loop::Kind::Jumping: {
      if (me.FJumpState == 0)
        airborne_ = 0;
      else
        ++airborne_;
      c.bits = J;
      if (ahead > 100) c.Set(fwd, true);
      if (ahead < 30) c.Set(bwd, true);
      if (me.FJumpState != 0 && airborne_ >= 6 && std::fabs(ahead) < 150 && !attacking)
        c.Set(Controls::kAttack, true);
      break;
    }
    case Loop::Kind::WhiffPunisher: {
      const int theirs = LongestReach(view, 1 - side_);
      // Starts a 40-tick answer; a swing still seen during it does not restart the count.
      if (other.FAttackKind != 0 && hold_ == 0) hold_ = 40;
      if (hold_ > 0) {
        --hold_;
        const ReachSpan r = reachOf(loop_.move);
        c = Toward(ahead, r.lo, r.hi - 10);
        if (c.bits == 0 || attacking) c = Strike(state, loop_.move);
      } else if (!attacking) {
        // Waits 5 to 25 px beyond the longest reach: for a reach of 60, between 65 and 85.
        c = Toward(ahead, theirs + 5, theirs + 25);
      }
      break;
    }
    case Loop::Kind::Beginner: {
      if (hold_ <= 0) {
        hold_ = rng_.Between(15, 40);
        const int pick = rng_.Between(0, 99);
        // Beyond 200 px it always walks in. Nearer, picks below 50 walk in, 50-64 back off, 65-79
        // jump and attack, and the rest press nothing until the hold runs out.
        intent_ = ahead > 200 ? 0 : pick < 50 ? 0 : pick < 65 ? 1 : pick < 80 ? 2 : 3;
        cycle_ = rng_.Between(0, 2);
      }
      --hold_;
      if (intent_ == 0) {
        if (ahead > 110 && !attacking)
          c.Set(fwd, true);
        else if (!attacking && rng_.Chance(0.3))
          c = Strike(state, static_cast<Move>(cycle_));
      } else if (intent_ == 1) {
        c.Set(bwd, true);
      } else if (intent_ == 2) {
        c = Strike(state, Move::Air);
        if (ahead > 60) c.Set(fwd, true);
      }
      break;
    }
    case Loop::Kind::Nothing:
      break;
  }
  // The cycled move turns to the next way once each attack has started.
  if (attacking && !wasAttacking_ && loop_.kind != Loop::Kind::Beginner) ++cycle_;
  wasAttacking_ = attacking;
  return c;
}

}  // namespace varnel::arena
