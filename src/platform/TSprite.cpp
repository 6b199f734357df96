/*
 * Builds, walks and frees a tree of sprites. A new sprite enters itself in its parent's child and
 * draw lists, and the moving, drawing and hit-test passes recurse from each sprite into its
 * children. Kill only queues a sprite with the engine and leaves it in the tree; the destructor
 * takes it out of the lists that name it.
 */
#include "platform/TSprite.h"

#include <algorithm>
#include <cmath>

#include "platform/TSpriteEngine.h"

namespace varnel {

TSprite::TSprite(TSprite* parent) : parent_(parent), engine_(nullptr) {
  if (!parent_) return;
  engine_ = parent_->engine_ ? parent_->engine_ : static_cast<TSpriteEngine*>(parent_);
  parent_->children_.push_back(this);
  auto& draw = parent_->drawList_;
  // Z is still 0 here, so the sprite goes before the first sibling whose Z is 0 or more: among -1,
  // 0, 5 it lands second.
  auto at = std::find_if(draw.begin(), draw.end(), [this](TSprite* s) { return s->Z >= Z; });
  draw.insert(at, this);
}

TSprite::~TSprite() {
  Clear();
  if (parent_) parent_->Detach(this);
  // A killed sprite may be freed with its parent first; left in the dead list it would be deleted
  // twice.
  if (engine_) {
    auto& dead = engine_->deadList_;
    dead.erase(std::remove(dead.begin(), dead.end(), this), dead.end());
  }
}

void TSprite::Detach(TSprite* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
  drawList_.erase(std::remove(drawList_.begin(), drawList_.end(), child), drawList_.end());
}

// Each deleted child detaches itself from children_, which is what ends the loop.
void TSprite::Clear() {
  while (!children_.empty()) delete children_.back();
}

double TSprite::WorldX() const { return parent_ ? parent_->WorldX() + X : X; }
double TSprite::WorldY() const { return parent_ ? parent_->WorldY() + Y : Y; }

Rect TSprite::GetBounds() const {
  int l = static_cast<int>(std::trunc(WorldX())), t = static_cast<int>(std::trunc(WorldY()));
  return Rect{l, t, l + Width, t + Height};
}

void TSprite::Kill() {
  if (Dying || !engine_) return;
  Dying = true;
  engine_->deadList_.push_back(this);
}

void TSprite::MoveTree(int moveCount) {
  if (!Movable) return;
  Advance(moveCount);
  // Taken after the sprite's own step, so children it has just made move too.
  int count = Count();
  for (int i = 0; i < count && i < Count(); ++i) children_[i]->MoveTree(moveCount);
}

void TSprite::DrawTree(const Rect& surfaceRect) {
  if (!Visible) return;
  if (GetBounds().Overlaps(surfaceRect)) Render();
  for (TSprite* child : drawList_) child->DrawTree(surfaceRect);
}

int TSprite::CheckHits() {
  if (!engine_ || Dying || !Collidable) return 0;
  int count = 0;
  bool done = false;
  Rect box = GetBounds();
  for (int i = 0; i < engine_->Count(); ++i) engine_->children_[i]->TestHits(this, box, count, done);
  return count;
}

void TSprite::TestHits(TSprite* checker, const Rect& box, int& count, bool& done) {
  // A sprite that is not collidable hides its whole subtree from the test.
  if (!Collidable) return;
  if (this != checker && GetBounds().Overlaps(box) && checker->HitTest(this) && HitTest(checker)) {
    ++count;
    checker->OnCollide(this, done);
    if (!checker->Collidable || checker->Dying) done = true;
  }
  // Done only stops the descent; siblings at levels already entered are still tested.
  if (done) return;
  for (int i = 0; i < Count(); ++i) children_[i]->TestHits(checker, box, count, done);
}

}  // namespace varnel
