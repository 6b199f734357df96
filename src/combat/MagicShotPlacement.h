#pragma once

namespace varnel {

class TEffect;
class TPlayer;
class TDXImageList;

// What both shots share at firing: the shot picture of the caster's own list
// (item 4), the pattern of the caster's magic weapon, the fixed height just
// above the bottom of the screen, and the caster unable to fire again.
// The horizontal start is each shot's own.
void PlaceMagicShot(TEffect* shot, TPlayer* caster, TDXImageList& list);

// Pixels a shot flies per frame.
inline constexpr double kMagicShotSpeed = 5;

}  // namespace varnel
