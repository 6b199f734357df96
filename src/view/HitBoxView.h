#pragma once

#include <vector>

#include "battle/BattleState.h"
#include "battle/SpriteBox.h"
#include "platform/Color.h"

namespace varnel {

class TCanvas;

// The colours of one player's boxes.
struct HitBoxColors {
  Color hurt;    // a torso or head: what slashes and shots find
  Color legs;    // the legs: only shots find them
  Color immune;  // a torso or head out of reach until the attack that hit it ends
  Color hit;     // the slash's hit box and the player's shots
};
extern const HitBoxColors kHitBoxColors[2];

// A slash's hit box that tested in the step just made though the step took
// it away (its last active frame, or the frame it hit in): the state after
// the step no longer has it, so the one who watched the step keeps it.
struct TestedBox {
  bool shown = false;
  SpriteBox box;
};

// The slash boxes to draw for each side: the live one the state has, or
// the one that tested in the last step (`tested`: both sides', or null).
struct ShownHitBox {
  int side = 0;
  SpriteBox box;
};
std::vector<ShownHitBox> ShownHitBoxes(const BattleState& state, const TestedBox* tested);

// Draws the bout's boxes in outline over it, reading the state only: every
// fighter's hurt boxes (torso and head, dimmed while out of reach; the legs
// in a colour of their own), the hit box of each slash with the attack's
// frame and the frames its box tests, and every shot's box.
void DrawHitBoxes(TCanvas& canvas, const BattleState& state, const TestedBox* tested = nullptr);

}  // namespace varnel
