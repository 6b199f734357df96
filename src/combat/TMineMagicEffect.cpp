#include "combat/TMineMagicEffect.h"

#include "app/MainForm.h"
#include "combat/MagicHit.h"
#include "combat/MagicShotPlacement.h"
#include "fighters/TEnemy.h"
#include "fighters/TMine.h"
#include "fighters/TWeaponSprite.h"
#include "game/Battle.h"

namespace varnel {

TMineMagicEffect::TMineMagicEffect(TSprite* parent) : TEffect(parent) {
  PlaceMagicShot(this, Mine, Form1->EffectList);
  X = Mine->FWeaponSprite->WorldX() + Mine->FWeaponSprite->Width - Width;
}

void TMineMagicEffect::OnCollide(TSprite* other, bool& done) {
  MagicHit(this, Mine, Enemy, other, done);
}

// Gone once its left edge is past the right edge of the screen.
void TMineMagicEffect::Advance(int /*moveCount*/) {
  X = X + kMagicShotSpeed;
  if (WorldX() > 640) {
    Kill();
    Mine->FMagicReady = true;
  }
  CheckHits();
}

}  // namespace varnel
