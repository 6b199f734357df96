#include "platform/TPictureCollectionItem.h"

#include <algorithm>
#include <cstring>

#include "platform/TDXImageList.h"

namespace varnel {

void TPictureCollectionItem::SetPicture(TDIB picture) {
  picture_ = std::move(picture);
  Restore();
}

void TPictureCollectionItem::Restore() {
  int w = Width(), h = Height();
  xrgb_.assign(static_cast<size_t>(w) * h, 0);
  opaque_.assign(static_cast<size_t>(w) * h, 1);
  rowStart_.assign(h + 1, 0);
  runs_.clear();
  std::array<uint32_t, 256> lut{};
  std::array<uint8_t, 256> keep{};
  for (int i = 0; i < 256; ++i) {
    lut[i] = picture_.ColorTable[i].ToXrgb();
    keep[i] = !(Transparent && picture_.ColorTable[i] == TransparentColor);
  }
  for (int y = 0; y < h; ++y) {
    rowStart_[y] = static_cast<uint32_t>(runs_.size());
    const uint8_t* src = picture_.Row(y);
    uint32_t* dst = xrgb_.data() + static_cast<size_t>(y) * w;
    uint8_t* op = opaque_.data() + static_cast<size_t>(y) * w;
    int runStart = -1;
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
  rowStart_[h] = static_cast<uint32_t>(runs_.size());
}

int TPictureCollectionItem::PatternCount() const {
  int pw = GetPatternWidth(), ph = GetPatternHeight();
  if (pw <= 0 || ph <= 0) return 0;
  if (pw == Width() && ph == Height()) return 1;
  int cols = (Width() + SkipWidth) / (pw + SkipWidth);
  int rows = (Height() + SkipHeight) / (ph + SkipHeight);
  return cols * rows;
}

Rect TPictureCollectionItem::PatternRect(int pattern) const {
  int pw = GetPatternWidth(), ph = GetPatternHeight();
  int cols = std::max(1, (Width() + SkipWidth) / std::max(1, pw + SkipWidth));
  int c = pattern % cols, r = pattern / cols;
  int x = c * (pw + SkipWidth), y = r * (ph + SkipHeight);
  return Rect{x, y, x + pw, y + ph};
}

bool TPictureCollectionItem::Ready() const { return owner_ && owner_->IsReady(); }

void TPictureCollectionItem::Draw(Surface& dest, int x, int y, int pattern) const {
  if (!Ready() || pattern < 0 || pattern >= PatternCount()) return;
  Rect src = PatternRect(pattern);
  // Clip the pattern against the destination.
  int sx0 = src.left + std::max(0, -x), sx1 = src.right - std::max(0, x + src.Width() - dest.Width());
  int sy0 = src.top + std::max(0, -y), sy1 = src.bottom - std::max(0, y + src.Height() - dest.Height());
  sx1 = std::min(sx1, Width());
  sy1 = std::min(sy1, Height());
  if (sx0 >= sx1 || sy0 >= sy1) return;
  int dx = x - src.left, dy = y - src.top;
  int w = Width();
  for (int sy = sy0; sy < sy1; ++sy) {
    const uint32_t* srow = xrgb_.data() + static_cast<size_t>(sy) * w;
    uint32_t* drow = dest.Row(sy + dy) + dx;
    for (uint32_t k = rowStart_[sy]; k < rowStart_[sy + 1]; ++k) {
      int a = std::max<int>(runs_[k].first, sx0);
      int b = std::min<int>(runs_[k].first + runs_[k].second, sx1);
      if (a < b) std::memcpy(drow + a, srow + a, sizeof(uint32_t) * (b - a));
    }
  }
}

void TPictureCollectionItem::StretchDraw(Surface& dest, const Rect& rect, int pattern) const {
  if (!Ready() || pattern < 0 || pattern >= PatternCount()) return;
  Rect src = PatternRect(pattern);
  if (rect.Width() == src.Width() && rect.Height() == src.Height()) {
    Draw(dest, rect.left, rect.top, pattern);
    return;
  }
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  int x0 = std::max(rect.left, 0), x1 = std::min(rect.right, dest.Width());
  int y0 = std::max(rect.top, 0), y1 = std::min(rect.bottom, dest.Height());
  for (int y = y0; y < y1; ++y) {
    int sy = src.top + (y - rect.top) * src.Height() / rect.Height();
    if (sy >= Height()) continue;
    uint32_t* drow = dest.Row(y);
    for (int x = x0; x < x1; ++x) {
      int sx = src.left + (x - rect.left) * src.Width() / rect.Width();
      if (sx < Width() && Opaque(sx, sy)) drow[x] = xrgb_[static_cast<size_t>(sy) * Width() + sx];
    }
  }
}

}  // namespace varnel
