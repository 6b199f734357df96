#pragma once

#include "platform/TImageSprite.h"

namespace varnel {

// A picture that stays where it is put and keeps the pattern it is given:
// the base of the slashes and the magic shots. Whoever owns one moves it,
// switches its pattern and kills it.
class TEffect : public TImageSprite {
 public:
  explicit TEffect(TSprite* parent) : TImageSprite(parent) {}

  // Neither moves nor animates by itself.
  void Advance(int moveCount) override;
};

}  // namespace varnel
