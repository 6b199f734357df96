#include "fighters/TEnemy.h"

namespace varnel {

// Stand-ins until the attack tables land: every attack ends on its first
// frame, so the fighter step can call them.
void TEnemy::AttackNeutral() {
  EndAttack(this);
}
void TEnemy::AttackUp() {
  EndAttack(this);
}
void TEnemy::AttackDown() {
  EndAttack(this);
}
void TEnemy::AttackAir() {
  EndAttack(this);
}
void TEnemy::AttackKnife() {
  EndAttack(this);
}

}  // namespace varnel
