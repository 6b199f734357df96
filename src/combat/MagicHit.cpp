#include "combat/MagicHit.h"

#include "app/MainForm.h"
#include "combat/TEffect.h"
#include "fighters/TPartSprite.h"
#include "fighters/TPlayer.h"

namespace varnel {

namespace {

constexpr int kMagicHitCue = 1;
constexpr int kMagicDamage = 20;

}  // namespace

void MagicHit(TEffect* shot, TPlayer* caster, TPlayer* victim, TSprite* other, bool& done) {
  // The collision pass goes on testing the siblings of a part it has hit, so
  // a shot across both legs would be called twice: one touch is one hit.
  if (shot->Dying || !shot->Collidable) return;
  if (!victim || other->Parent() != victim || !dynamic_cast<TPartSprite*>(other)) return;
  shot->Kill();
  Form1->PlayCue(kMagicHitCue);
  if (caster) caster->FMagicReady = true;
  shot->Collidable = false;
  done = true;
  // No immunity and no hurt face: a shot only costs hit points.
  victim->FHitPoints -= kMagicDamage;
  if (victim->FHitPoints <= 0) victim->FFallen = true;
}

}  // namespace varnel
