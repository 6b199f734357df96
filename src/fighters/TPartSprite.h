#pragma once

#include "platform/TImageSprite.h"

namespace varnel {

// A fighter's body part: a picture sprite posed by its fighter every frame,
// with no behaviour of its own. Parts never move by themselves and are hurt
// boxes only where the spawn makes them collidable.
class TPartSprite : public TImageSprite {
 public:
  explicit TPartSprite(TSprite* parent);

  void Advance(int moveCount) override;
};

}  // namespace varnel
