#pragma once

namespace varnel {

class TPlayer;
class TCollision;

// A hit box has met the victim's torso or head: the effect's damage, the
// "Hit" cue, the box gone, torso and head immune until the attacker's attack
// ends, the hurt face, done, and the fall at zero or below.
void MeleeHit(TPlayer* victim, TCollision* box, bool& done);

}  // namespace varnel
