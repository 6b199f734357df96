#pragma once

#include <cmath>

#include "battle/BattleState.h"

namespace varnel {

// A sprite's box on the screen, right and bottom edges excluded, as the
// sprite tree computes it: the world position is the sum of the positions
// from the root down (the root at 0), truncated towards zero.
struct SpriteBox {
  int left = 0, top = 0, right = 0, bottom = 0;

  // Overlap with a positive area: boxes that only touch do not overlap.
  bool Overlaps(const SpriteBox& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

inline SpriteBox BoxAt(double worldX, double worldY, int width, int height) {
  const int l = static_cast<int>(std::trunc(worldX)), t = static_cast<int>(std::trunc(worldY));
  return {l, t, l + width, t + height};
}

// World positions, summed in the tree's order: root (0), fighter, part.
inline double PartWorldX(const TPlayer& f, const PartState& p) {
  return (0.0 + f.X) + p.X;
}
inline double PartWorldY(const TPlayer& f, const PartState& p) {
  return (0.0 + f.Y) + p.Y;
}
inline SpriteBox PartBox(const TPlayer& f, const PartState& p) {
  return BoxAt(PartWorldX(f, p), PartWorldY(f, p), p.Width, p.Height);
}

inline double EffectWorldX(const TPlayer& f) {
  return (0.0 + f.X) + f.Effect.X;
}
inline double EffectWorldY(const TPlayer& f) {
  return (0.0 + f.Y) + f.Effect.Y;
}
inline SpriteBox EffectBox(const TPlayer& f) {
  return BoxAt(EffectWorldX(f), EffectWorldY(f), f.Effect.Width, f.Effect.Height);
}
inline SpriteBox HitBox(const TPlayer& f) {
  return BoxAt(EffectWorldX(f) + f.Effect.BoxX, EffectWorldY(f) + f.Effect.BoxY, f.Effect.BoxWidth,
               f.Effect.BoxHeight);
}

inline SpriteBox ShotBox(const ShotState& s) {
  return BoxAt(0.0 + s.X, 0.0 + s.Y, s.Width, s.Height);
}

inline constexpr SpriteBox kScreenBox{0, 0, 640, 480};

}  // namespace varnel
