#pragma once

#include <cstdint>

#include "battle/Battle.h"

namespace varnel {

// The rules' own entry points between their files; the outside uses
// Battle.h. `side` is 0 for player 1 and 1 for player 2.

// One frame of a fighter (its sprite's step): pose, the fallen check, then
// movement, jump and attack from this tick's controls.
void FighterStep(BattleState& state, int side, Controls controls, StepEvents& events);
// Puts every part back into the standing pose.
void ResetPose(BattleState& state, int side);
// Ends the attack's counting: no kind, no frame.
void ClearAttack(TPlayer& fighter);
// Ends a fighter's attack and makes its opponent's torso and head hittable
// again.
void EndAttack(BattleState& state, int side);

// Makes the slash of attack kind `kind` under the fighter, with its hit box
// and damage; an unknown kind makes nothing (null).
EffectState* CreateAttackEffect(BattleState& state, int side, uint8_t kind);
// The hit box's step: one look through the tree for the opponent's torso or
// head.
void HitBoxStep(BattleState& state, int side, StepEvents& events);
// The box has met the victim's torso or head.
void MeleeHit(BattleState& state, int victim, StepEvents& events);

// Fires the fighter's magic shot from its weapon part.
void FireShot(BattleState& state, int side);
// The shot's step: flight, leaving the screen, then its look for the victim.
void ShotStep(BattleState& state, int shot, StepEvents& events);
// The shot has touched a part of the victim.
void MagicHit(BattleState& state, int shot, StepEvents& events);

}  // namespace varnel
