#pragma once

#include <cstdint>

#include "battle/BattleState.h"

namespace varnel {

// How far a standing fighter's ground attack reaches: the distances between
// the two anchors (ahead of the attacker) at which it lands on a standing
// opponent. Reach differs by side, because player 2's pictures are mirrored
// copies laid out from their other edge, so each side has its own.
struct ReachSpan {
  int lo = 0, hi = -1;  // empty when hi < lo

  bool Empty() const { return hi < lo; }
  bool Holds(double ahead) const { return !Empty() && ahead >= lo && ahead <= hi; }
};

// The reach of attack kind `kind` (1 neutral, 2 up, 3 down; the knife's
// stab whatever the kind) of side `side`'s fighter in bout `s`, from its
// weapon and the bout's pictures. A magic weapon's down attack gives its
// slash's reach; the shot flies on. Found by playing the attack against a
// standing opponent at trial distances (the edges by halving); the answers
// are kept for the run, so each weapon, side and kind costs its steps once.
ReachSpan ReachOf(const BattleState& s, int side, uint8_t kind);

// The widest distance at which any of the fighter's ground attacks lands.
int LongestReach(const BattleState& s, int side);

}  // namespace varnel
