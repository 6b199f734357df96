#pragma once

#include <cstdint>

namespace varnel {

// The size of one pattern of a picture and how many patterns it has: all the
// rules need to know of the pictures (hurt boxes, hit boxes and shots are as
// large as what they show, and player 2's mirrored strips count poses from
// their end).
struct PictureSize {
  int16_t width = 0, height = 0, patterns = 0;
};

// The pictures one fighter draws from: its body list (parts, the fallen body,
// the knife hand) and its effect list (slashes and the shot). Player 2's are
// the mirrored copies of player 1's.
struct SideArt {
  static constexpr int kBodyItems = 9, kEffectItems = 6;
  PictureSize body[kBodyItems];
  PictureSize effect[kEffectItems];
};

}  // namespace varnel
