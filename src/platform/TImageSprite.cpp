/*
 * Draws the sprite's current pattern, centred in its box, on the engine's target.
 */
#include "platform/TImageSprite.h"

#include <cmath>

#include "platform/TSpriteEngine.h"

namespace varnel {

void TImageSprite::Render() {
  if (!Image || !Engine() || !Engine()->Target()) return;
  int pattern = static_cast<int>(std::trunc(FramePos)) + FrameStart;
  Rect box = GetBounds();
  // A pattern 20 wide in a box 32 wide starts 6 pixels in.
  int x = box.left + (Width - Image->GetPatternWidth()) / 2;
  int y = box.top + (Height - Image->GetPatternHeight()) / 2;
  Image->Draw(*Engine()->Target(), x, y, pattern);
}

}  // namespace varnel
