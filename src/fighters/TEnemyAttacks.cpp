#include "app/MainForm.h"
#include "combat/TEnemyMagicEffect.h"
#include "fighters/AttackFrames.h"
#include "fighters/TEnemy.h"

namespace varnel {

// Player 2's five attacks, one frame per call, from the attack tables.

void TEnemy::AttackNeutral() {
  if (GroundAttackFrame(*this, kNeutralAttack, kPlayer2) == kNeutralAttack.EndFrame(FSize)) EndAttack(this);
}

void TEnemy::AttackUp() {
  if (GroundAttackFrame(*this, kUpAttack, kPlayer2) == kUpAttack.EndFrame(FSize)) EndAttack(this);
}

// A magic weapon also fires its shot, one at a time, as the blade drops low.
void TEnemy::AttackDown() {
  const int n = GroundAttackFrame(*this, kDownAttack, kPlayer2);
  if (n == kDownAttack.EndFrame(FSize)) EndAttack(this);
  if (FWeapon.Category == wcMagic && n == kMagicShotFrame && FMagicReady)
    new TEnemyMagicEffect(Form1->DXSpriteEngine.get());
}

void TEnemy::AttackAir() {
  if (AirAttackFrame(*this, kAirAttack, kPlayer2)) EndAttack(this);
}

void TEnemy::AttackKnife() {
  if (KnifeAttackFrame(*this, kKnifeAttack, kPlayer2)) EndAttack(this);
}

}  // namespace varnel
