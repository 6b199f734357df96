#include "fighters/TPartSprite.h"

namespace varnel {

TPartSprite::TPartSprite(TSprite* parent) : TImageSprite(parent) {
  Collidable = false;
  Movable = false;
}

// Parts are posed by their fighter; they have no step of their own.
void TPartSprite::Advance(int /*moveCount*/) {}

}  // namespace varnel
