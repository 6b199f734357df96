#pragma once

#include <vector>

#include "platform/Rect.h"

namespace varnel {

class TSpriteEngine;

// A node of the sprite tree. Positions are relative to the parent; the tree
// is moved, hit-tested and drawn by the engine. Children are kept in creation
// order (moving, hit tests) and in drawing order (by Z; among equal Z the
// newest is drawn first, so older siblings cover newer ones). A sprite owns
// its children and frees them, newest first, when it is freed.
class TSprite {
 public:
  explicit TSprite(TSprite* parent);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // The sprite's own behaviour, replaced by the game's classes.
  virtual void OnCollide(TSprite* /*other*/, bool& /*done*/) {}
  virtual void Render() {}
  virtual void Advance(int /*moveCount*/) {}
  virtual Rect GetBounds() const;
  virtual bool HitTest(TSprite* /*other*/) { return true; }

  // Tests this sprite's box against the whole tree; returns the number of hits.
  int CheckHits();
  // Marks the sprite for freeing by the engine's RemoveDead.
  void Kill();
  // Frees every child at once, newest first.
  void Clear();

  // Position on the surface.
  double WorldX() const;
  double WorldY() const;

  // Tree access.
  TSprite* Parent() const { return parent_; }
  TSpriteEngine* Engine() const { return engine_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TSprite* Items(int index) const { return children_[index]; }
  const std::vector<TSprite*>& DrawOrder() const { return drawList_; }

  double X = 0, Y = 0;
  int Z = 0;
  int Width = 0, Height = 0;
  bool Visible = true;
  bool Collidable = true;
  bool Movable = true;
  bool Dying = false;

 protected:
  // The engine's recursive passes.
  void MoveTree(int moveCount);
  void DrawTree(const Rect& surfaceRect);
  void TestHits(TSprite* checker, const Rect& box, int& count, bool& done);
  friend class TSpriteEngine;

 private:
  void Detach(TSprite* child);

  TSprite* parent_;
  TSpriteEngine* engine_;
  std::vector<TSprite*> children_;
  std::vector<TSprite*> drawList_;
};

}  // namespace varnel
