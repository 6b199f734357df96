/*
 * Takes a button's size from its picture once, at construction, and uses that rectangle for both
 * drawing and hit tests.
 */
#include "screens/TDXButton.h"

#include "platform/TDXDraw.h"
#include "platform/TPictureCollectionItem.h"

namespace varnel {

TDXButton::TDXButton(TPictureCollectionItem* item, TDXDraw* dxDraw, int32_t x, int32_t y)
    : Item(item), DXDraw(dxDraw), Y(y), X(x), Visible(true), Enabled(true) {
  // Without a picture the size stays 0 by 0, and Draw does nothing.
  if (!Item) return;
  // A picture cut into patterns gives the size of one pattern, not of the whole image.
  if (Item->PatternWidth != 0 || Item->PatternHeight != 0) {
    Width = Item->PatternWidth;
    Height = Item->PatternHeight;
  } else {
    Width = Item->Width();
    Height = Item->Height();
  }
}

void TDXButton::Draw() {
  if (!Visible || !Item || !DXDraw) return;
  Item->StretchDraw(DXDraw->BackSurface(), BoundsRect(), PatternIndex);
}

bool TDXButton::IsHit(int32_t px, int32_t py) const {
  if (!Enabled) return false;
  return X <= px && px <= X + Width && Y <= py && py <= Y + Height;
}

}  // namespace varnel
