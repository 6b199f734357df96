#pragma once

#include "battle/BattleState.h"
#include "platform/Color.h"

namespace varnel {

class TCanvas;

// The colours of one player's boxes.
struct HitBoxColors {
  Color hurt;    // a part that hit boxes and shots can find
  Color immune;  // a torso or head out of reach until the attack that hit it ends
  Color hit;     // the slash's hit box and the player's shots
};
extern const HitBoxColors kHitBoxColors[2];

// Draws the bout's boxes in outline over it, reading the state only: every
// fighter's hurt boxes (the parts that can be hit, dimmed while out of
// reach), the live hit box of each slash with the attack's frame and the
// frames its box tests, and every shot's box.
void DrawHitBoxes(TCanvas& canvas, const BattleState& state);

}  // namespace varnel
