/*
 * Draws patterns cut from one palette picture onto 32-bit surfaces. Restore turns the picture into
 * ready colours and, for each row, a list of opaque runs; the drawing code works from these and
 * not from the palette. Draw clips the pattern, then hands the surface a key, an area and a
 * function that paints any part of that area, so the surface can decide what to repaint.
 * StretchDraw does the same for a scaled pattern, and passes unscaled ones to Draw.
 */
#include "platform/TPictureCollectionItem.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/TDXImageList.h"

namespace varnel {

void TPictureCollectionItem::SetPicture(TDIB picture) {
  picture_ = std::move(picture);
  Restore();
}

// Everything derived from the picture is rebuilt here, so it must run again after the palette,
// Transparent or TransparentColor changes, or drawing goes on with the old pixels.
void TPictureCollectionItem::Restore() {
  bounds_.clear();
  static std::atomic<uint64_t> stamps{0};
  // The counter is shared by all items, so each restore gets a number of its own and paint keys
  // made before it no longer match.
  stamp_ = ++stamps;
  int w = Width(), h = Height();
  xrgb_.assign(static_cast<size_t>(w) * h, 0);
  opaque_.assign(static_cast<size_t>(w) * h, 1);
  rowStart_.assign(h + 1, 0);
  runs_.clear();
  std::array<uint32_t, 256> lut{};
  std::array<uint8_t, 256> keep{};
  for (int i = 0; i < 256; ++i) {
    lut[i] = picture_.ColorTable[i].ToXrgb();
    // Transparency goes by colour and not by index, so every palette entry equal to
    // TransparentColor is left out.
    keep[i] = !(Transparent && picture_.ColorTable[i] == TransparentColor);
  }
  for (int y = 0; y < h; ++y) {
    rowStart_[y] = static_cast<uint32_t>(runs_.size());
    const uint8_t* src = picture_.Row(y);
    uint32_t* dst = xrgb_.data() + static_cast<size_t>(y) * w;
    uint8_t* op = opaque_.data() + static_cast<size_t>(y) * w;
    int runStart = -1;
    // The loop takes one step past the row, where o is false, to close a run that touches the
    // right edge. With w 5 and opaque pixels at 1, 2 and 4, the runs are (1, 2) and (4, 1), each a
    // start and a length.
    for (int x = 0; x <= w; ++x) {
      bool o = x < w && keep[src[x]];
      if (x < w) {
        dst[x] = lut[src[x]];
        op[x] = o;
      }
      if (o && runStart < 0) runStart = x;
      if (!o && runStart >= 0) {
        runs_.emplace_back(static_cast<uint16_t>(runStart), static_cast<uint16_t>(x - runStart));
        runStart = -1;
      }
    }
  }
  // The extra last entry lets the runs of any row y be read as rowStart_[y] up to rowStart_[y +
  // 1].
  rowStart_[h] = static_cast<uint32_t>(runs_.size());
}

int TPictureCollectionItem::PatternCount() const {
  int pw = GetPatternWidth(), ph = GetPatternHeight();
  if (pw <= 0 || ph <= 0) return 0;
  if (pw == Width() && ph == Height()) return 1;
  // The last pattern needs no gap after it, so one gap is added to the width before dividing:
  // width 70 with patterns of 16 and gaps of 2 gives 72 / 18 = 4 columns.
  int cols = (Width() + SkipWidth) / (pw + SkipWidth);
  int rows = (Height() + SkipHeight) / (ph + SkipHeight);
  return cols * rows;
}

Rect TPictureCollectionItem::PatternRect(int pattern) const {
  int pw = GetPatternWidth(), ph = GetPatternHeight();
  int cols = std::max(1, (Width() + SkipWidth) / std::max(1, pw + SkipWidth));
  // Patterns count along each row, then down: with 4 columns, pattern 5 is column 1 of row 1.
  int c = pattern % cols, r = pattern / cols;
  int x = c * (pw + SkipWidth), y = r * (ph + SkipHeight);
  return Rect{x, y, x + pw, y + ph};
}

Surface::PaintKey TPictureCollectionItem::PaintKey(int kind, int pattern, int x, int y) const {
  // The picture as restored, how it is drawn, and the pattern's place in it
  // (the geometry fields may change between draws).
  Rect p = PatternRect(pattern);
  // The cast keeps a negative low half, such as x -5, from spreading its sign bits over the high
  // half.
  auto pack = [](int64_t a, int64_t b) { return (a << 32) | static_cast<uint32_t>(b); };
  // The two low bits hold the kind, 0 for Draw and 1 for StretchDraw, so the two never share a
  // key.
  return Surface::PaintKey{(stamp_ << 2) | static_cast<uint64_t>(kind),
                           {pack(pattern, x), pack(y, p.left),
                            pack(p.top, (static_cast<int64_t>(p.Width()) << 16) | (p.Height() & 0xFFFF))},
                           nullptr};
}

bool TPictureCollectionItem::Ready() const {
  return owner_ && owner_->IsReady();
}

bool TPictureCollectionItem::Placement(int width, int height, int x, int y, int pattern, Rect& src,
                                       Rect& dst) const {
  Rect p = PatternRect(pattern);
  // Clip the pattern against the destination.
  src.left = p.left + std::max(0, -x);
  // The right and bottom edges are also held to the picture, since a pattern's rectangle may reach
  // beyond it.
  src.right = std::min(p.right - std::max(0, x + p.Width() - width), Width());
  src.top = p.top + std::max(0, -y);
  src.bottom = std::min(p.bottom - std::max(0, y + p.Height() - height), Height());
  if (src.left >= src.right || src.top >= src.bottom) return false;
  int dx = x - p.left, dy = y - p.top;
  dst = Rect{src.left + dx, src.top + dy, src.right + dx, src.bottom + dy};
  return true;
}

// Runs are as long as they can be, with a transparent pixel between neighbours, so a row is solid
// only if a single run spans it.
bool TPictureCollectionItem::Solid(const Rect& src) const {
  for (int sy = src.top; sy < src.bottom; ++sy) {
    bool covered = false;
    for (uint32_t k = rowStart_[sy]; k < rowStart_[sy + 1] && !covered; ++k)
      covered = runs_[k].first <= src.left && runs_[k].first + runs_[k].second >= src.right;
    if (!covered) return false;
  }
  return true;
}

Rect TPictureCollectionItem::PatternBounds(int pattern) const {
  // Found once per pattern: the pattern geometry may change before a draw.
  Rect p = PatternRect(pattern);
  // The rectangle is part of the key, so changed geometry makes a new entry and does not find an
  // outdated one. Restore empties the cache when the pixels change.
  auto key = std::array<int, 5>{pattern, p.left, p.top, p.right, p.bottom};
  if (auto it = bounds_.find(key); it != bounds_.end()) return it->second;
  Rect clipped{p.left, p.top, std::min(p.right, Width()), std::min(p.bottom, Height())};
  Rect b = clipped.left < clipped.right && clipped.top < clipped.bottom ? OpaqueBounds(clipped) : Rect{};
  bounds_.emplace(key, b);
  return b;
}

Rect TPictureCollectionItem::OpaqueBounds(const Rect& src) const {
  // The box starts inside out and grows with each run found. If there is none, left stays beyond
  // right, and Draw takes that as nothing to paint.
  Rect b{src.right, src.bottom, src.left, src.top};
  for (int sy = src.top; sy < src.bottom; ++sy) {
    for (uint32_t k = rowStart_[sy]; k < rowStart_[sy + 1]; ++k) {
      int l = std::max<int>(runs_[k].first, src.left);
      int r = std::min<int>(runs_[k].first + runs_[k].second, src.right);
      if (l >= r) continue;
      b.left = std::min(b.left, l);
      b.right = std::max(b.right, r);
      b.top = std::min(b.top, sy);
      b.bottom = sy + 1;
    }
  }
  return b;
}

// Copies the opaque pixels that fall inside clip, which is in destination coordinates; the caller
// must keep clip within the buffer. Stride counts pixels, not bytes.
void TPictureCollectionItem::Blit(uint32_t* pixels, int stride, const Rect& clip, int x, int y,
                                  int pattern) const {
  Rect p = PatternRect(pattern);
  int dx = x - p.left, dy = y - p.top;
  // The clip in source pixels, inside the pattern and the picture.
  int sx0 = std::max(clip.left - dx, p.left), sx1 = std::min({clip.right - dx, p.right, Width()});
  int sy0 = std::max(clip.top - dy, p.top), sy1 = std::min({clip.bottom - dy, p.bottom, Height()});
  int w = Width();
  for (int sy = sy0; sy < sy1; ++sy) {
    const uint32_t* srow = xrgb_.data() + static_cast<size_t>(sy) * w;
    uint32_t* drow = pixels + static_cast<size_t>(sy + dy) * stride;
    // Runs go left to right: start at the first that reaches the clip.
    auto first = std::partition_point(runs_.begin() + rowStart_[sy], runs_.begin() + rowStart_[sy + 1],
                                      [sx0](const auto& run) { return run.first + run.second <= sx0; });
    for (auto run = first; run != runs_.begin() + rowStart_[sy + 1] && run->first < sx1; ++run) {
      int a = std::max<int>(run->first, sx0);
      int b = std::min<int>(run->first + run->second, sx1);
      // Between runs the destination is left alone, which is what makes those pixels transparent.
      if (a < b) std::memcpy(drow + a + dx, srow + a, sizeof(uint32_t) * (b - a));
    }
  }
}

void TPictureCollectionItem::Draw(Surface& dest, int x, int y, int pattern) const {
  if (!Ready() || pattern < 0 || pattern >= PatternCount()) return;
  Rect src, dst;
  if (!Placement(dest.Width(), dest.Height(), x, y, pattern, src, dst)) return;
  // The size test comes first, so the walk through the rows in Solid is made only for draws that
  // fill the surface.
  if (dst == dest.Bounds() && Solid(src)) {
    // Covers every pixel: a base, which the surface need not repaint where
    // nothing was drawn over it since the same draw last frame.
    dest.PaintBase(PaintKey(0, pattern, x, y),
                   [this, x, y, pattern](uint32_t* pixels, int stride, const Rect& r) {
                     Blit(pixels, stride, r, x, y, pattern);
                   });
    return;
  }
  // Only the part with opaque pixels in it changes.
  Rect drawn = PatternBounds(pattern);
  // PatternBounds knows nothing of the destination, so its box is cut to the visible part before
  // it is moved there.
  drawn = Rect{std::max(drawn.left, src.left), std::max(drawn.top, src.top), std::min(drawn.right, src.right),
               std::min(drawn.bottom, src.bottom)};
  if (drawn.left >= drawn.right || drawn.top >= drawn.bottom) return;
  int dx = dst.left - src.left, dy = dst.top - src.top;
  drawn = Rect{drawn.left + dx, drawn.top + dy, drawn.right + dx, drawn.bottom + dy};
  dest.PaintOver(PaintKey(0, pattern, x, y), drawn,
                 [this, x, y, pattern](uint32_t* pixels, int stride, const Rect& r) {
                   Blit(pixels, stride, r, x, y, pattern);
                 });
}

void TPictureCollectionItem::StretchDraw(Surface& dest, const Rect& rect, int pattern) const {
  if (!Ready() || pattern < 0 || pattern >= PatternCount()) return;
  Rect src = PatternRect(pattern);
  // At its natural size the pattern goes through Draw, which can also treat it as a base.
  if (rect.Width() == src.Width() && rect.Height() == src.Height()) {
    Draw(dest, rect.left, rect.top, pattern);
    return;
  }
  // An empty rectangle would otherwise divide by zero below.
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  Surface::PaintKey key = PaintKey(1, pattern, rect.left, rect.top);
  // The stretched size is in the rectangle, which the surface compares too.
  dest.PaintOver(key, rect, [this, rect, src](uint32_t* pixels, int stride, const Rect& clip) {
    for (int y = clip.top; y < clip.bottom; ++y) {
      // Takes the source pixel nearest above and to the left: 16 rows stretched to 32 map offset 5
      // to 5 * 16 / 32 = 2. Offsets count from rect and not from clip, so a partial repaint picks
      // the same pixels as a full one.
      int sy = src.top + (y - rect.top) * src.Height() / rect.Height();
      if (sy >= Height()) continue;
      uint32_t* drow = pixels + static_cast<size_t>(y) * stride;
      for (int x = clip.left; x < clip.right; ++x) {
        int sx = src.left + (x - rect.left) * src.Width() / rect.Width();
        if (sx < Width() && Opaque(sx, sy)) drow[x] = xrgb_[static_cast<size_t>(sy) * Width() + sx];
      }
    }
  });
}

}  // namespace varnel
