#include "combat/TCollision.h"

#include "combat/MeleeHit.h"
#include "fighters/TBodySprite.h"
#include "fighters/TEnemy.h"
#include "fighters/THeadSprite.h"
#include "fighters/TMine.h"
#include "game/Battle.h"

namespace varnel {

namespace {

bool IsHurtBoxOf(const TPlayer* fighter, const TSprite* other) {
  return fighter && (other == fighter->FBodySprite || other == fighter->FHeadSprite);
}

}  // namespace

// The box belongs to whoever owns its effect; only the other fighter's torso
// and head count. Both tests run, but after a hit the box is dead and the
// victim's torso and head are no longer collidable, so one pass hits once.
void TCollision::OnCollide(TSprite* other, bool& done) {
  const TSprite* attacker = Parent() ? Parent()->Parent() : nullptr;
  if (IsHurtBoxOf(Enemy, other) && attacker == Mine) MeleeHit(Enemy, this, done);
  if (IsHurtBoxOf(Mine, other) && attacker == Enemy) MeleeHit(Mine, this, done);
}

void TCollision::Advance(int /*moveCount*/) {
  CheckHits();
}

}  // namespace varnel
