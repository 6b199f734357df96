#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Picture.h"

namespace varnel::artgen {

// A true-colour page to look at: pictures are placed on it the way the game
// draws them (colour-keyed, optionally from the mirrored strip).
class Sheet {
 public:
  Sheet(int width, int height, uint32_t background);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = c;
  }
  void FillRect(int x, int y, int w, int h, uint32_t c);
  void Frame(int x, int y, int w, int h, uint32_t c);
  void Text(const std::string& text, int x, int y, uint32_t c, int scale = 1);
  // Pattern k of the picture with its top-left corner at (x, y). With
  // mirrored, the pattern is taken from the mirrored whole picture, as the
  // game's mirrored lists hold it.
  void Pattern(const Picture& picture, int k, bool mirrored, int x, int y);
  // The whole picture, keyed, at (x, y).
  void Whole(const Picture& picture, int x, int y);

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};

}  // namespace varnel::artgen
