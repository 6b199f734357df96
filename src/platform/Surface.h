#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
// Most frames paint the whole surface with the same thing (a clear, a
// full-screen stage) and then draw the same few things over it, a little
// moved. So a surface remembers its base, the last whole-surface paint, and
// the draws made over it. A base paint waits, and so do the draws after it,
// until the surface is read or drawn on directly; then only the places where
// this frame's draws differ from the last frame's are painted again. A clear
// right before a full-screen picture costs nothing, and a status line drawn
// the same as last frame costs next to nothing. The surface also keeps what
// changed since the last present, so only those parts need showing.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height) { Resize(width, height); }
  // A copy takes the pixels; it knows nothing of the original's draws.
  Surface(const Surface& other);
  Surface& operator=(const Surface& other);
  Surface(Surface&&) = default;
  Surface& operator=(Surface&&) = default;

  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Bounds() const { return Rect{0, 0, width_, height_}; }

  // Reading; the waiting paints are done first.
  const uint32_t* Row(int y) const { return Pixels().data() + static_cast<size_t>(y) * width_; }
  uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
  const PixelVector& Pixels() const {
    Settle();
    return pixels_;
  }

  // What names a paint: equal keys over equal rectangles paint equal pixels.
  // `data` is compared by content (a text's coverage mask).
  struct PaintKey {
    uint64_t source = 0;
    std::array<int64_t, 3> detail{};
    std::shared_ptr<const std::vector<uint8_t>> data;
    friend bool operator==(const PaintKey& a, const PaintKey& b) {
      return a.source == b.source && a.detail == b.detail &&
             (a.data == b.data || (a.data && b.data && *a.data == *b.data));
    }
  };
  // Writes a paint inside the given rectangle of the pixels (`stride` to a row).
  using Painter = std::function<void(uint32_t* pixels, int stride, const Rect& r)>;

  // Paints every pixel of the surface.
  void PaintBase(const PaintKey& key, Painter painter);
  // Paints inside `r` (clipped to the surface), over what is there.
  void PaintOver(const PaintKey& key, const Rect& r, Painter painter);
  // Does the waiting paints now.
  void Settle() const;

  // Writing directly. Touch does the waiting paints, names the rectangle the
  // caller is about to change and gives the pixels, Width() to a row.
  // WritableRow() and WritablePixels() do not say where: after them
  // everything counts as changed and the base is forgotten.
  uint32_t* Touch(const Rect& r);
  uint32_t* WritableRow(int y) { return WritablePixels().data() + static_cast<size_t>(y) * width_; }
  PixelVector& WritablePixels();

  // Fills the given rectangle (clipped) with one colour; a fill of the whole
  // surface is a base.
  void Fill(const Rect& r, uint32_t xrgb);
  void Clear(uint32_t xrgb) { Fill(Bounds(), xrgb); }
  // Blends one colour through a width x height mask of 8-bit coverage whose
  // top left is at (x, y) (anti-aliased text). The mask is kept, not copied,
  // until the draw is painted; the same mask again is known at once.
  void BlendMask(int x, int y, int width, int height, std::shared_ptr<const std::vector<uint8_t>> alpha,
                 uint32_t xrgb);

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
  struct Paint {
    PaintKey key;
    Rect rect;
    Painter paint;
  };
  // A draw made since the base, as the next frame compares with it. Direct
  // writes are listed too, as never equal to anything.
  struct Drawn {
    PaintKey key;
    Rect rect;
    bool comparable;
  };
  // So many draws in one frame that comparing them is not worth it.
  static constexpr size_t kMaxDraws = 256;

  void ForgetBase();
  void NoteDrawn(const PaintKey& key, const Rect& r, bool comparable) const;
  // Where this frame's draws differ from the last frame's.
  Damage Differences() const;

  int width_ = 0, height_ = 0;
  // Mutable: reading does the waiting paints first, which the reader cannot
  // tell from their having been done at once.
  mutable PixelVector pixels_;
  mutable std::optional<Paint> pendingBase_;
  mutable std::vector<Paint> pendingDraws_;
  mutable std::optional<PaintKey> base_;
  mutable std::vector<Drawn> drawn_;
  mutable bool drawnComplete_ = false;
  // The comparison's table, kept so a frame does not allocate it anew.
  mutable std::vector<uint16_t> lcs_;
  mutable Damage changed_;
};

}  // namespace varnel
