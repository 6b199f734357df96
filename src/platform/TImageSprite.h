#pragma once

#include "platform/TPictureCollectionItem.h"
#include "platform/TSprite.h"

namespace varnel {

// A sprite that draws one pattern of a picture, colour-keyed, at its box.
// The pattern is the integer part of FramePos plus FrameStart; nothing moves
// the pattern on by itself.
class TImageSprite : public TSprite {
 public:
  explicit TImageSprite(TSprite* parent) : TSprite(parent) {}

  void Render() override;

  TPictureCollectionItem* Image = nullptr;
  double FramePos = 0;
  int FrameStart = 0;
  // Number of patterns, for code that counts patterns from the end.
  int FrameCount = 0;
};

}  // namespace varnel
