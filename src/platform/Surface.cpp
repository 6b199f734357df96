/*
 * Fills and masked text become painters with a key and go through the same base and over calls as
 * any other paint. While a base waits, draws queue behind it; settling compares the queue with the
 * list of draws the pixels already hold, repaints the differing rectangles and makes the queue the
 * new list. Without a waiting base, draws are painted at once and added to that list. Direct
 * access settles first, then marks what it may change, so that the list still describes the
 * pixels.
 */
#include "platform/Surface.h"

#include <algorithm>
#include <cstring>

namespace varnel {
namespace {

// Where the rectangle lies wholly outside, the result has its edges crossed; Empty() catches that,
// so it is tested before any painting.
Rect Clip(const Rect& r, int width, int height) {
  return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
}

// Paint sources of the surface's own (pictures use their stamps, shifted).
constexpr uint64_t kFillSource = 1, kTextSource = 2;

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
  // A copy has not been shown yet, so all of it counts as changed. Its base stays unset, which
  // makes the next base paint run in full.
  changed_.SetAll(Bounds());
}

Surface& Surface::operator=(const Surface& other) {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.Pixels();
  // Paints still waiting here were meant for the old pixels and would cover the copied ones.
  pendingBase_.reset();
  pendingDraws_.clear();
  ForgetBase();
  return *this;
}

void Surface::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  pendingBase_.reset();
  pendingDraws_.clear();
  // Comes after the new size is set, since it marks the current bounds as changed.
  ForgetBase();
}

// --- Painting -------------------------------------------------------------------

void Surface::PaintBase(const PaintKey& key, Painter painter) {
  // Whatever still waits would be painted over entirely: it is dropped.
  pendingDraws_.clear();
  pendingBase_ = Paint{key, Bounds(), std::move(painter)};
}

void Surface::PaintOver(const PaintKey& key, const Rect& r, Painter painter) {
  Rect c = Clip(r, width_, height_);
  if (Empty(c)) return;
  if (pendingBase_ && pendingDraws_.size() < kMaxDraws) {
    pendingDraws_.push_back(Paint{key, c, std::move(painter)});
    return;
  }
  // Reached when no base waits or the queue is full. The 257th draw after a base settles the 256
  // queued ones and is painted directly; NoteDrawn() then finds its list full, so the next base is
  // painted whole.
  Settle();
  painter(pixels_.data(), width_, c);
  NoteDrawn(key, c, true);
  changed_.Add(c);
}

void Surface::NoteDrawn(const PaintKey& key, const Rect& r, bool comparable) const {
  if (drawn_.size() >= kMaxDraws) {
    drawnComplete_ = false;
    return;
  }
  drawn_.push_back(Drawn{key, r, comparable});
}

Damage Surface::Differences() const {
  // The longest run of draws the two frames share in order: outside the
  // rest, every pixel has the same draws over the same base, in the same
  // order, so it is as it was.
  const size_t n = drawn_.size(), m = pendingDraws_.size();
  // Direct writes are not comparable, so their rectangles always end up among the differences and
  // get repainted.
  auto same = [&](size_t i, size_t j) {
    return drawn_[i].comparable && drawn_[i].rect == pendingDraws_[j].rect &&
           drawn_[i].key == pendingDraws_[j].key;
  };
  // Cell (i, j) is the length of the longest shared run from drawn_[i] and pendingDraws_[j] on. It
  // is filled from the end, so the walk below can go forwards. With A, B, C before and A, X, C
  // now, A and C are kept and the rectangles of B and X are added.
  lcs_.assign((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> uint16_t& { return lcs_[i * (m + 1) + j]; };
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      at(i, j) = same(i, j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  Damage d;
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && same(i, j) && at(i, j) == at(i + 1, j + 1) + 1) {
      ++i, ++j;
    } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
      d.Add(drawn_[i++].rect);
    } else {
      d.Add(pendingDraws_[j++].rect);
    }
  }
  return d;
}

void Surface::Settle() const {
  if (!pendingBase_) return;
  Paint base = std::move(*pendingBase_);
  // Moving from an optional leaves it set, so the reset is what marks the base as no longer
  // waiting.
  pendingBase_.reset();
  if (base_ && *base_ == base.key && drawnComplete_) {
    // The pixels are the last frame's: paint again only where it differs.
    Damage d = Differences();
    for (const Rect& r : d.Rects()) {
      // Each rectangle is rebuilt from the base up, with the draws in their order, so it comes out
      // right even if it overlaps one already done.
      base.paint(pixels_.data(), width_, r);
      for (const Paint& p : pendingDraws_) {
        if (!p.rect.Overlaps(r)) continue;
        Rect both{std::max(p.rect.left, r.left), std::max(p.rect.top, r.top), std::min(p.rect.right, r.right),
                  std::min(p.rect.bottom, r.bottom)};
        p.paint(pixels_.data(), width_, both);
      }
      changed_.Add(r);
    }
  } else {
    base.paint(pixels_.data(), width_, Bounds());
    for (const Paint& p : pendingDraws_) p.paint(pixels_.data(), width_, p.rect);
    changed_.SetAll(Bounds());
  }
  base_ = base.key;
  drawn_.clear();
  drawnComplete_ = true;
  for (const Paint& p : pendingDraws_) NoteDrawn(p.key, p.rect, true);
  pendingDraws_.clear();
}

// --- Writing directly -----------------------------------------------------------

uint32_t* Surface::Touch(const Rect& r) {
  // Must come before the caller writes: a base left waiting would later paint over those writes.
  Settle();
  Rect c = Clip(r, width_, height_);
  if (!Empty(c)) {
    NoteDrawn(PaintKey{}, c, false);
    changed_.Add(c);
  }
  return pixels_.data();
}

// The base is forgotten at the call, not at the write, so ask again rather than keep the reference
// across later paints.
PixelVector& Surface::WritablePixels() {
  Settle();
  ForgetBase();
  return pixels_;
}

void Surface::ForgetBase() {
  base_.reset();
  drawn_.clear();
  drawnComplete_ = false;
  changed_.SetAll(Bounds());
}

// --- Fills and text -------------------------------------------------------------

void Surface::Fill(const Rect& r, uint32_t xrgb) {
  Rect c = Clip(r, width_, height_);
  if (Empty(c)) return;
  // The colour is captured by value because the painter may run long after this call returns.
  Painter fill = [xrgb](uint32_t* pixels, int stride, const Rect& area) {
    FillPixels(pixels, stride, area, xrgb);
  };
  PaintKey key{kFillSource, {xrgb, 0, 0}, nullptr};
  if (c == Bounds())
    PaintBase(key, std::move(fill));
  else
    PaintOver(key, c, std::move(fill));
}

void Surface::BlendMask(int x, int y, int width, int height, std::shared_ptr<const std::vector<uint8_t>> mask,
                        uint32_t xrgb) {
  Rect c = Clip(Rect{x, y, x + width, y + height}, width_, height_);
  if (Empty(c) || width <= 0 || height <= 0 || !mask || mask->size() < static_cast<size_t>(width) * height)
    return;
  // The position belongs in the key because clipping can hide it: on a surface 100 wide, a mask
  // 120 wide covers columns 0 to 100 both at x = -5 and at x = -10.
  PaintKey key{kTextSource, {xrgb, x, y}, mask};
  PaintOver(key, c, [mask, x, y, width, xrgb](uint32_t* pixels, int stride, const Rect& area) {
    for (int py = area.top; py < area.bottom; ++py) {
      // Coverage is looked up from the mask's unclipped corner, so painting only part of the text
      // reads the right bytes.
      const uint8_t* a = mask->data() + static_cast<size_t>(py - y) * width;
      uint32_t* row = pixels + static_cast<size_t>(py) * stride;
      for (int px = area.left; px < area.right; ++px) {
        uint32_t k = a[px - x];
        if (k == 0) continue;
        if (k == 255) {
          row[px] = xrgb;
          continue;
        }
        uint32_t d = row[px], out = 0;
        for (int s = 0; s <= 16; s += 8) {
          uint32_t f = (xrgb >> s) & 0xFF, b = (d >> s) & 0xFF;
          // Adding 127 rounds to the nearest value: 200 over 100 at coverage 64 gives 32027 / 255
          // = 125.
          out |= ((f * k + b * (255 - k) + 127) / 255) << s;
        }
        row[px] = out;
      }
    }
  });
}

}  // namespace varnel
