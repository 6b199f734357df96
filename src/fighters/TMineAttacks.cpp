#include "fighters/TMine.h"

namespace varnel {

// Stand-ins until the attack tables land: every attack ends on its first
// frame, so the fighter step can call them.
void TMine::AttackNeutral() {
  EndAttack(this);
}
void TMine::AttackUp() {
  EndAttack(this);
}
void TMine::AttackDown() {
  EndAttack(this);
}
void TMine::AttackAir() {
  EndAttack(this);
}
void TMine::AttackKnife() {
  EndAttack(this);
}

}  // namespace varnel
