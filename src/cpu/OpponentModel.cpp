#include "cpu/OpponentModel.h"

#include <cmath>

namespace varnel {

namespace {

// Distance from fighter `side` to the other, positive ahead of it.
double AheadOf(const BattleState& s, int side) {
  const double dx = s.Fighters[1 - side].X - s.Fighters[side].X;
  return side == 0 ? dx : -dx;
}

constexpr double kFade = 0.9;

}  // namespace

void OpponentModel::See(const BattleState& s) {
  const TPlayer& f = s.Fighters[other_];
  const double ahead = AheadOf(s, other_);
  const double gap = std::fabs(ahead);
  if (f.FAttackKind != 0 && lastKind_ == 0 && f.FAttackKind <= 4) {
    for (double& c : counts_) c *= kFade;
    // The knife stabs the same whichever way it is aimed.
    const int k = f.FSpecial == 2 && f.FAttackKind != 4 ? 1 : f.FAttackKind;
    // The first of a kind sets its distance; later ones move it.
    distance_[k] = counts_[k] < 0.5 ? ahead : 0.7 * distance_[k] + 0.3 * ahead;
    counts_[k] += 1;
  }
  if (seenAny_ && f.FAttackKind == 0) {
    const double away = gap > lastGap_ + 0.05 && f.FBack ? 1 : 0;
    retreat_ = 0.98 * retreat_ + 0.02 * away;
  }
  lastKind_ = f.FAttackKind;
  lastGap_ = gap;
  seenAny_ = true;
}

int OpponentModel::Habit() const {
  double total = 0;
  int top = 0;
  for (int k = 1; k <= 4; ++k) {
    total += counts_[k];
    if (counts_[k] > counts_[top]) top = k;
  }
  return top != 0 && counts_[top] >= 2.5 && counts_[top] >= 0.6 * total ? top : 0;
}

Controls OpponentModel::Play(const BattleState& s) const {
  const int kind = Habit();
  Controls c;
  if (kind == 0) return c;
  const TPlayer& f = s.Fighters[other_];
  const double ahead = AheadOf(s, other_);
  const double want = distance_[kind];
  const Controls::Bit fwd = other_ == 0 ? Controls::kRight : Controls::kLeft;
  const Controls::Bit bwd = other_ == 0 ? Controls::kLeft : Controls::kRight;
  const uint8_t aim = kind == 2 ? Controls::kUp : kind == 3 ? Controls::kDown : 0;
  if (f.FAttackKind != 0) {
    c.bits = static_cast<uint8_t>(Controls::kAttack | aim);
    return c;
  }
  if (ahead > want + 8) c.Set(fwd, true);
  if (ahead < want - 8) c.Set(bwd, true);
  if (kind == 4) {
    // Up from its distance, the jump held a little, the strike on the way up.
    c.Set(Controls::kJump, f.FJumpState == 0 ? std::fabs(ahead - want) < 20 : f.FJumpTimer > 110);
    c.Set(Controls::kAttack, f.FJumpState != 0 && f.FJumpTimer < 115);
  } else if (c.bits == 0) {
    c.bits = static_cast<uint8_t>(Controls::kAttack | aim);
  }
  return c;
}

}  // namespace varnel
