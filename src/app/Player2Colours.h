#pragma once

#include "platform/Color.h"
#include "platform/TDXImageList.h"

namespace varnel {

// Player 2's own colours, made from the same pictures as player 1's: the
// strong blues (the tunic) turn red and the strong reds (the headband) turn
// blue, each keeping its lightness and saturation, so the artist's shading
// stays. Greys, skin, hair and gold stay as they are, and so does the
// transparent colour.
Palette Player2Palette(const Palette& palette, Color transparent);

// Gives every picture of the list player 2's colours.
void ColourForPlayer2(TDXImageList& list);

}  // namespace varnel
