#pragma once

#include "battle/BattleArt.h"
#include "battle/BattleState.h"

namespace varnel {

class Surface;
class TDXImageList;

// The pictures a bout is drawn with: each side's body list and effect list
// (player 2's are the mirrored copies).
struct BoutPictures {
  const TDXImageList* body[2];
  const TDXImageList* effect[2];
};

// The sizes of the pictures the rules need, read from one side's lists; a
// missing picture counts as empty.
SideArt ArtOf(const TDXImageList& body, const TDXImageList& effect);

// Draws the bout's sprites as the sprite tree would, changing nothing: the
// shots, newest first, then player 2's fighter, then player 1's on top; in a
// fighter its slash first, then its parts from the newest (the right leg) to
// the oldest (the left arm), so older parts cover newer ones. A sprite is
// drawn only when visible and when its box meets the screen.
void DrawBoutSprites(Surface& target, const BattleState& state, const BoutPictures& pictures);

}  // namespace varnel
