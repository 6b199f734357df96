#include "combat/MeleeHit.h"

#include "app/MainForm.h"
#include "combat/TAtackEffect.h"
#include "combat/TCollision.h"
#include "fighters/TBodySprite.h"
#include "fighters/THeadSprite.h"
#include "fighters/TPlayer.h"

namespace varnel {

namespace {

constexpr int kHitCue = 2;
constexpr int kHurtFrames = 40;

}  // namespace

// Hit points are not clamped: a lethal blow leaves them negative.
void MeleeHit(TPlayer* victim, TCollision* box, bool& done) {
  const auto* effect = static_cast<const TAtackEffect*>(box->Parent());
  victim->FHitPoints -= effect->FDamage;
  Form1->PlayCue(kHitCue);
  box->Kill();
  // The legs stay collidable, so magic shots still land during the immunity.
  victim->FBodySprite->Collidable = false;
  victim->FHeadSprite->Collidable = false;
  victim->FHurtTimer = kHurtFrames;
  done = true;
  if (victim->FHitPoints <= 0) victim->FFallen = true;
}

}  // namespace varnel
