#pragma once

#include <cstdint>

#include "battle/TickInput.h"

namespace varnel {

// What makes a fighter player 1 or player 2: where it starts, which way it
// faces, how its pictures are laid out and where its shot starts. The rules
// of both are one code; these two records are all that differs.
//
// kSides[0] is the fighter the game calls TMine (player 1: left, facing
// right, drawing from the body list as it is), kSides[1] is TEnemy (player 2:
// right, facing left, drawing from the mirrored lists, whose strips run the
// other way round, so its pose k is pattern patterns - 1 - k).
struct FighterSide {
  double startX;
  // +1 faces right, -1 faces left: forward moves the anchor by this sign.
  int facing;
  Controls::Bit forwardBit, backBit;
  bool mirroredStrips;
  // The head's patterns: the face strip is addressed directly.
  int8_t faceNormal, faceHurt;
  // Player 1's fallen body lies to the left of its anchor, away from the
  // opponent; player 2's mirrored one already does by its picture.
  bool fallenBodyShifts;
};

inline constexpr FighterSide kSides[2] = {
    {100, +1, Controls::kRight, Controls::kLeft, false, 0, 1, true},
    {540, -1, Controls::kLeft, Controls::kRight, true, 1, 0, false},
};

}  // namespace varnel
