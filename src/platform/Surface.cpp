#include "platform/Surface.h"

#include <algorithm>
#include <cstring>

namespace varnel {

void Surface::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
}

void Surface::Fill(const Rect& r, uint32_t xrgb) {
  int l = std::max(r.left, 0), t = std::max(r.top, 0);
  int rt = std::min(r.right, width_), b = std::min(r.bottom, height_);
  if (l >= rt || t >= b) return;
  // Black, the colour of every frame's clear, is a plain memset (one pass
  // when the rectangle spans whole rows).
  if (xrgb == 0 && l == 0 && rt == width_) {
    std::memset(Row(t), 0, sizeof(uint32_t) * static_cast<size_t>(width_) * (b - t));
    return;
  }
  for (int y = t; y < b; ++y) std::fill(Row(y) + l, Row(y) + rt, xrgb);
}

void Surface::Blend(int x, int y, uint32_t xrgb, uint8_t alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha == 0) return;
  uint32_t& d = Row(y)[x];
  if (alpha == 255) {
    d = xrgb;
    return;
  }
  uint32_t out = 0;
  for (int s = 0; s <= 16; s += 8) {
    uint32_t a = (xrgb >> s) & 0xFF, b = (d >> s) & 0xFF;
    out |= ((a * alpha + b * (255 - alpha) + 127) / 255) << s;
  }
  d = out;
}

}  // namespace varnel
