#include "combat/TEnemyMagicEffect.h"

#include "app/MainForm.h"
#include "combat/MagicHit.h"
#include "combat/MagicShotPlacement.h"
#include "fighters/TEnemy.h"
#include "fighters/TMine.h"
#include "fighters/TWeaponSprite.h"
#include "game/Battle.h"

namespace varnel {

TEnemyMagicEffect::TEnemyMagicEffect(TSprite* parent) : TEffect(parent) {
  PlaceMagicShot(this, Enemy, Form1->MirrorEffect);
  X = Enemy->FWeaponSprite->WorldX();
}

void TEnemyMagicEffect::OnCollide(TSprite* other, bool& done) {
  MagicHit(this, Enemy, Mine, other, done);
}

// Gone once its right edge is past the left edge of the screen.
void TEnemyMagicEffect::Advance(int /*moveCount*/) {
  X = X - kMagicShotSpeed;
  if (WorldX() + Width < 0) {
    Kill();
    Enemy->FMagicReady = true;
  }
  CheckHits();
}

}  // namespace varnel
