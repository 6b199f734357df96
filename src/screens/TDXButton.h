#pragma once

#include <cstdint>

#include "platform/Rect.h"

namespace varnel {

class TPictureCollectionItem;
class TDXDraw;

// A picture drawn at a fixed place on the game surface that can say whether a
// point lies on it. It gets no mouse events itself: the screens ask it.
// Pattern 0 is the normal look, 1 the highlighted one.
class TDXButton {
 public:
  TDXButton(TPictureCollectionItem* item, TDXDraw* dxDraw, int32_t x, int32_t y);

  Rect BoundsRect() const { return Rect{X, Y, X + Width, Y + Height}; }
  void Draw();
  // All four edges count as inside.
  bool IsHit(int32_t px, int32_t py) const;

  TPictureCollectionItem* Item;
  TDXDraw* DXDraw;
  int32_t Y, X;
  int32_t Width = 0, Height = 0;
  int32_t PatternIndex = 0;
  bool Visible, Enabled;
};

}  // namespace varnel
