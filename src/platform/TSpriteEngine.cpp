/*
 * Starts the moving and drawing passes at the root of the sprite tree, frees the sprites queued by
 * Kill and counts those below the root.
 */
#include "platform/TSpriteEngine.h"

#include "platform/TDXDraw.h"

namespace varnel {

TSpriteEngine::TSpriteEngine(TDXDraw* dxDraw) : TSprite(nullptr), dxDraw_(dxDraw) {}

TSpriteEngine::~TSpriteEngine() {
  // Must run while deadList_ still exists, since each sprite's destructor searches it; the base
  // destructor would come too late.
  Clear();
  deadList_.clear();
}

void TSpriteEngine::MoveAll(int moveCount) { MoveTree(moveCount); }

void TSpriteEngine::RemoveDead() {
  while (!deadList_.empty()) {
    TSprite* s = deadList_.back();
    deadList_.pop_back();
    delete s;
  }
}

void TSpriteEngine::DrawAll() {
  if (!dxDraw_ || !dxDraw_->CanDraw()) return;
  DrawTree(SurfaceRect());
}

Surface* TSpriteEngine::Target() const { return dxDraw_ ? &dxDraw_->BackSurface() : nullptr; }

namespace {
int CountBelow(const TSprite& s) {
  int n = 0;
  for (int i = 0; i < s.Count(); ++i) n += 1 + CountBelow(*s.Items(i));
  return n;
}
}  // namespace

int TSpriteEngine::SpriteCount() const { return CountBelow(*this); }

}  // namespace varnel
