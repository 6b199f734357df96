#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Color.h"
#include "platform/Damage.h"
#include "platform/PixelArena.h"
#include "platform/Rect.h"

namespace varnel {

// A picture in memory drawn in software: 0x00RRGGBB pixels, row-major. The
// display's back surface, the presented frame and screenshots are Surfaces.
//
// Most frames start by painting the whole surface with the same thing (a
// clear, a full-screen stage) and then draw a little over it. So a surface
// remembers its base, the last whole-surface paint, and where it has been
// written since. Painting the same base again repaints only those places,
// and a base paint waits until something is drawn over it, so that a clear
// right before a full-screen picture costs nothing. The surface also keeps
// what changed since the last present, so only those parts need showing.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height) { Resize(width, height); }
  // A copy takes the pixels; it knows nothing of the original's base.
  Surface(const Surface& other);
  Surface& operator=(const Surface& other);
  Surface(Surface&&) = default;
  Surface& operator=(Surface&&) = default;

  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Bounds() const { return Rect{0, 0, width_, height_}; }

  // Reading; a base paint still waiting is done first.
  const uint32_t* Row(int y) const { return Pixels().data() + static_cast<size_t>(y) * width_; }
  uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
  const PixelVector& Pixels() const {
    Settle();
    return pixels_;
  }

  // Writing. Touch names the rectangle a writer is about to change (clipped
  // to the surface) and gives the pixels, Width() to a row, to write inside
  // it. WritableRow() and WritablePixels() do not say where: after them
  // everything counts as changed and the base is forgotten.
  uint32_t* Touch(const Rect& r);
  uint32_t* WritableRow(int y) { return WritablePixels().data() + static_cast<size_t>(y) * width_; }
  PixelVector& WritablePixels();

  // Fills the given rectangle (clipped) with one colour; a fill of the whole
  // surface is a base.
  void Fill(const Rect& r, uint32_t xrgb);
  void Clear(uint32_t xrgb) { Fill(Bounds(), xrgb); }
  // Blends one colour through a width x height mask of 8-bit coverage whose
  // top left is at (x, y) (anti-aliased text).
  void BlendMask(int x, int y, int width, int height, const uint8_t* alpha, uint32_t xrgb);

  // Bases. The key names what is painted (equal keys paint equal pixels);
  // the painter writes that paint inside a given rectangle of the pixels.
  struct BaseKey {
    uint64_t source = 0;
    std::array<int64_t, 3> detail{};
    friend bool operator==(const BaseKey&, const BaseKey&) = default;
  };
  using BasePainter = std::function<void(uint32_t* pixels, int stride, const Rect& r)>;
  // Paints every pixel of the surface (done when next drawn over or read).
  void PaintBase(const BaseKey& key, BasePainter painter);
  // Does a waiting base paint now.
  void Settle() const;

  // What changed since ForgetChanges(): the only parts that need showing
  // again over the frame presented then.
  const std::vector<Rect>& Changes() const {
    Settle();
    return changed_.Rects();
  }
  void ForgetChanges() {
    Settle();
    changed_.Clear();
  }

 private:
  struct PendingBase {
    BaseKey key;
    BasePainter paint;
  };
  void ForgetBase();

  int width_ = 0, height_ = 0;
  // Mutable: reading does a waiting base paint first, which the reader
  // cannot tell from the paint having been done at once.
  mutable PixelVector pixels_;
  mutable std::optional<PendingBase> pending_;
  mutable std::optional<BaseKey> base_;
  mutable Damage sinceBase_;
  mutable Damage changed_;
};

}  // namespace varnel
