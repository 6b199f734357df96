#pragma once

#include "fighters/AttackTables.h"

namespace varnel {

class TPlayer;

// One frame of an attack from its table, for either fighter (side is
// kPlayer1 or kPlayer2): the effect made and killed on its frames, the
// weapon and arms posed over the standing pose, the effect's pattern
// switched. Ending the attack is left to the caller, whose EndAttack re-arms
// its own opponent.

// The neutral, up and down attacks; returns this frame's number n.
int GroundAttackFrame(TPlayer& fighter, const GroundAttack& attack, int side);
// The dive; returns true when the attack ends in this frame.
bool AirAttackFrame(TPlayer& fighter, const AirAttack& attack, int side);
// The knife's stab; returns true when the attack ends in this frame.
bool KnifeAttackFrame(TPlayer& fighter, const KnifeAttack& attack, int side);

}  // namespace varnel
