#pragma once

#include "battle/AttackTables.h"
#include "battle/BattleState.h"

namespace varnel {

// One frame of an attack from its table, for either fighter: the slash made
// and killed on its frames, the weapon and arms posed over the standing pose,
// the slash's pattern switched. Ending the attack is left to the caller.

// The neutral, up and down attacks; returns this frame's number n.
int GroundAttackFrame(BattleState& state, int side, const GroundAttack& attack);
// The dive; returns true when the attack ends in this frame.
bool AirAttackFrame(BattleState& state, int side, const AirAttack& attack);
// The knife's stab; returns true when the attack ends in this frame.
bool KnifeAttackFrame(BattleState& state, int side, const KnifeAttack& attack);

}  // namespace varnel
