#include "app/MainForm.h"
#include "combat/TMineMagicEffect.h"
#include "fighters/AttackFrames.h"
#include "fighters/TMine.h"

namespace varnel {

// Player 1's five attacks, one frame per call, from the attack tables.

void TMine::AttackNeutral() {
  if (GroundAttackFrame(*this, kNeutralAttack, kPlayer1) == kNeutralAttack.EndFrame(FSize)) EndAttack(this);
}

void TMine::AttackUp() {
  if (GroundAttackFrame(*this, kUpAttack, kPlayer1) == kUpAttack.EndFrame(FSize)) EndAttack(this);
}

// A magic weapon also fires its shot, one at a time, as the blade drops low.
void TMine::AttackDown() {
  const int n = GroundAttackFrame(*this, kDownAttack, kPlayer1);
  if (n == kDownAttack.EndFrame(FSize)) EndAttack(this);
  if (FWeapon.Category == wcMagic && n == kMagicShotFrame && FMagicReady)
    new TMineMagicEffect(Form1->DXSpriteEngine.get());
}

void TMine::AttackAir() {
  if (AirAttackFrame(*this, kAirAttack, kPlayer1)) EndAttack(this);
}

void TMine::AttackKnife() {
  if (KnifeAttackFrame(*this, kKnifeAttack, kPlayer1)) EndAttack(this);
}

}  // namespace varnel
