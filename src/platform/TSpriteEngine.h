#pragma once

#include <vector>

#include "platform/Surface.h"
#include "platform/TSprite.h"

namespace varnel {

class TDXDraw;

// The root of the sprite tree, drawing on one display. It remembers the
// sprites killed during a pass until RemoveDead frees them.
class TSpriteEngine : public TSprite {
 public:
  explicit TSpriteEngine(TDXDraw* dxDraw);
  ~TSpriteEngine() override;

  // Advances every movable sprite once, parents before children, siblings in
  // creation order. A child made during its parent's Advance moves in the same
  // pass; one made under a parent whose children are already moving does not.
  void MoveAll(int moveCount);
  // Frees the killed sprites, the most recently killed first.
  void RemoveDead();
  // Draws the visible tree; nothing while the display cannot draw.
  void DrawAll();

  TDXDraw* DXDraw() const { return dxDraw_; }
  Surface* Target() const;
  Rect SurfaceRect() const { return Rect{0, 0, 640, 480}; }
  // Sprites below the root, at any depth.
  int SpriteCount() const;

 private:
  friend class TSprite;
  TDXDraw* dxDraw_;
  std::vector<TSprite*> deadList_;
};

}  // namespace varnel
