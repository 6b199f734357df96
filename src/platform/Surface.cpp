#include "platform/Surface.h"

#include <algorithm>
#include <cstring>

namespace varnel {
namespace {

Rect Clip(const Rect& r, int width, int height) {
  return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
}

bool Empty(const Rect& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

void FillPixels(uint32_t* pixels, int stride, const Rect& r, uint32_t xrgb) {
  // Black over whole rows, the usual clear, is one memset.
  if (xrgb == 0 && r.left == 0 && r.right == stride) {
    std::memset(pixels + static_cast<size_t>(r.top) * stride, 0,
                sizeof(uint32_t) * static_cast<size_t>(stride) * r.Height());
    return;
  }
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = pixels + static_cast<size_t>(y) * stride;
    std::fill(row + r.left, row + r.right, xrgb);
  }
}

}  // namespace

// --- Copies and size ------------------------------------------------------------

Surface::Surface(const Surface& other)
    : width_(other.width_), height_(other.height_), pixels_(other.Pixels()) {
  changed_.SetAll(Bounds());
}

Surface& Surface::operator=(const Surface& other) {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.Pixels();
  pending_.reset();
  ForgetBase();
  return *this;
}

void Surface::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  pending_.reset();
  ForgetBase();
}

// --- Writing --------------------------------------------------------------------

uint32_t* Surface::Touch(const Rect& r) {
  Settle();
  Rect c = Clip(r, width_, height_);
  if (!Empty(c)) {
    sinceBase_.Add(c);
    changed_.Add(c);
  }
  return pixels_.data();
}

PixelVector& Surface::WritablePixels() {
  Settle();
  ForgetBase();
  return pixels_;
}

void Surface::ForgetBase() {
  base_.reset();
  sinceBase_.Clear();
  changed_.SetAll(Bounds());
}

void Surface::Fill(const Rect& r, uint32_t xrgb) {
  Rect c = Clip(r, width_, height_);
  if (Empty(c)) return;
  if (c == Bounds()) {
    PaintBase(BaseKey{0, {xrgb, 0, 0}}, [xrgb](uint32_t* pixels, int stride, const Rect& area) {
      FillPixels(pixels, stride, area, xrgb);
    });
    return;
  }
  FillPixels(Touch(c), width_, c, xrgb);
}

void Surface::BlendMask(int x, int y, int width, int height, const uint8_t* alpha, uint32_t xrgb) {
  Rect c = Clip(Rect{x, y, x + width, y + height}, width_, height_);
  if (Empty(c)) return;
  uint32_t* pixels = Touch(c);
  for (int py = c.top; py < c.bottom; ++py) {
    const uint8_t* a = alpha + static_cast<size_t>(py - y) * width;
    uint32_t* row = pixels + static_cast<size_t>(py) * width_;
    for (int px = c.left; px < c.right; ++px) {
      uint32_t k = a[px - x];
      if (k == 0) continue;
      if (k == 255) {
        row[px] = xrgb;
        continue;
      }
      uint32_t d = row[px], out = 0;
      for (int s = 0; s <= 16; s += 8) {
        uint32_t f = (xrgb >> s) & 0xFF, b = (d >> s) & 0xFF;
        out |= ((f * k + b * (255 - k) + 127) / 255) << s;
      }
      row[px] = out;
    }
  }
}

// --- Bases ----------------------------------------------------------------------

void Surface::PaintBase(const BaseKey& key, BasePainter painter) {
  // A paint still waiting would be painted over entirely: it is dropped.
  pending_ = PendingBase{key, std::move(painter)};
}

void Surface::Settle() const {
  if (!pending_) return;
  PendingBase p = std::move(*pending_);
  pending_.reset();
  if (base_ && *base_ == p.key) {
    // Outside what was drawn since, the pixels are this paint already.
    for (const Rect& r : sinceBase_.Rects()) {
      p.paint(pixels_.data(), width_, r);
      changed_.Add(r);
    }
  } else {
    p.paint(pixels_.data(), width_, Bounds());
    changed_.SetAll(Bounds());
  }
  base_ = p.key;
  sinceBase_.Clear();
}

}  // namespace varnel
