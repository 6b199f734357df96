#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Color.h"

namespace varnel {

// A device-independent bitmap of at most 8 bits per pixel: a palette and one
// palette index per pixel, stored top-down. Every picture of the game is one;
// the mirrored picture lists are built from them with Mirror().
class TDIB {
 public:
  TDIB() = default;
  TDIB(int width, int height);

  // Decodes a Windows BMP of 1, 4 or 8 bits per pixel (uncompressed or RLE8).
  // Returns nothing and says why in *error for anything else or a damaged file.
  static std::optional<TDIB> LoadBmp(std::span<const uint8_t> bytes, std::string* error = nullptr);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bitCount_; }
  uint8_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void Set(int x, int y, uint8_t index) { pixels_[static_cast<size_t>(y) * width_ + x] = index; }
  const uint8_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

  // The palette; entries past the picture's own colours are black.
  Palette ColorTable;
  // How many palette entries the file itself declared.
  int UsedColors = 256;

  // Reverses every row; rows keep their order.
  void Mirror();

 private:
  int width_ = 0, height_ = 0;
  int bitCount_ = 8;
  std::vector<uint8_t> pixels_;
};

}  // namespace varnel
