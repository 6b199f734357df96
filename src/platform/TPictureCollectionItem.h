#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/PixelArena.h"
#include "platform/Rect.h"
#include "platform/Surface.h"
#include "platform/TDIB.h"

namespace varnel {

class TDXImageList;

// One picture of a picture list, cut into equal patterns numbered row by row.
// Drawing leaves out the transparent colour. The picture is turned once into
// display pixels and runs of opaque pixels per row, so a colour-keyed draw is
// a handful of copies per row instead of a test per pixel.
class TPictureCollectionItem {
 public:
  explicit TPictureCollectionItem(TDXImageList* owner) : owner_(owner) {}

  std::string Name;
  int PatternWidth = 0, PatternHeight = 0;
  int SkipWidth = 0, SkipHeight = 0;
  bool Transparent = true;
  Color TransparentColor{};
  bool SystemMemory = false;

  // The picture; call Restore() after changing it or the transparency.
  const TDIB& Picture() const { return picture_; }
  void SetPicture(TDIB picture);
  void Restore();

  // Pattern geometry.
  int Width() const { return picture_.Width(); }
  int Height() const { return picture_.Height(); }
  int GetPatternWidth() const { return PatternWidth > 0 ? PatternWidth : Width(); }
  int GetPatternHeight() const { return PatternHeight > 0 ? PatternHeight : Height(); }
  int PatternCount() const;
  Rect PatternRect(int pattern) const;

  // Drawing; nothing is drawn for a pattern that does not exist or before the
  // owner's display is ready.
  void Draw(Surface& dest, int x, int y, int pattern) const;
  void StretchDraw(Surface& dest, const Rect& rect, int pattern) const;

  TDXImageList* Owner() const { return owner_; }

 private:
  bool Ready() const;
  // What names a draw of this picture to the surface; kind 0 a draw, 1 stretched.
  Surface::PaintKey PaintKey(int kind, int pattern, int x, int y) const;
  // The part of pattern `pattern` placed at (x, y) that lands on a
  // width x height surface, as source and destination rectangles; false
  // when nothing lands.
  bool Placement(int width, int height, int x, int y, int pattern, Rect& src, Rect& dst) const;
  // Whether every pixel of the source rectangle is drawn (no transparent one).
  bool Solid(const Rect& src) const;
  // The smallest rectangle holding every drawn pixel of the source
  // rectangle; empty (left >= right) when there is none.
  Rect OpaqueBounds(const Rect& src) const;
  // The same for a whole pattern, remembered.
  Rect PatternBounds(int pattern) const;
  // Draws the placed pattern inside `clip` (destination pixels, `stride` to a row).
  void Blit(uint32_t* pixels, int stride, const Rect& clip, int x, int y, int pattern) const;
  bool Opaque(int x, int y) const { return opaque_[static_cast<size_t>(y) * Width() + x] != 0; }

  TDXImageList* owner_;
  // Tells this picture's full-screen draws apart from any other's, and from
  // its own before the last Restore().
  uint64_t stamp_ = 0;
  TDIB picture_;
  PixelVector xrgb_;
  std::vector<uint8_t> opaque_;
  // Opaque runs: for row y, runs_[rowStart_[y] .. rowStart_[y+1]) as (x, length).
  std::vector<uint32_t> rowStart_;
  std::vector<std::pair<uint16_t, uint16_t>> runs_;
  mutable std::map<std::array<int, 5>, Rect> bounds_;
};

}  // namespace varnel
