#pragma once

namespace varnel {

class TEffect;
class TPlayer;
class TSprite;

// A magic shot touching `other` in a collision pass. Only a body part of the
// victim counts: the shot dies, "MagicHit" sounds, the caster may fire again
// and the victim loses a flat 20 hit points (falling at zero or below). A
// shot that has already hit reacts to nothing more in the same pass.
void MagicHit(TEffect* shot, TPlayer* caster, TPlayer* victim, TSprite* other, bool& done);

}  // namespace varnel
