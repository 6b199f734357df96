#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Color.h"
#include "platform/Rect.h"

namespace varnel {

// A picture in memory drawn in software: 0x00RRGGBB pixels, row-major. The
// display's back surface, the presented frame and screenshots are Surfaces.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height) { Resize(width, height); }

  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Bounds() const { return Rect{0, 0, width_, height_}; }

  uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
  std::vector<uint32_t>& Pixels() { return pixels_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

  // Fills the given rectangle (clipped) with one colour.
  void Fill(const Rect& r, uint32_t xrgb);
  void Clear(uint32_t xrgb) { Fill(Bounds(), xrgb); }
  // Blends one colour over a pixel with an 8-bit coverage (anti-aliased text).
  void Blend(int x, int y, uint32_t xrgb, uint8_t alpha);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace varnel
