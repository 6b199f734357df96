#pragma once

#include <cstdint>
#include <vector>

#include "ArtPalette.h"
#include "Mask.h"

namespace varnel::artgen {

// An 8-bit picture in palette entries, painted with masks. Every picture is
// drawn on a canvas of its own size first (a pattern, a portrait, a button)
// and pattern canvases are then placed into their strip.
class Canvas {
 public:
  Canvas(int width, int height, uint8_t fill);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  uint8_t Get(int x, int y) const { return pixels_[y * width_ + x]; }
  void Set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = c;
  }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Plain drawing.
  void FillRect(int x, int y, int w, int h, uint8_t c);
  void Line(Pt a, Pt b, uint8_t c);
  void Flat(const Mask& mask, uint8_t c);
  // A one-pixel outline around the mask (outside it, 4-neighbours).
  void Outline(const Mask& mask, uint8_t c);
  // Fills the mask with shades of a ramp lit from the upper left: the shade
  // rises near edges facing the light and falls near edges facing away.
  void Shaded(const Mask& mask, ArtPalette::Ramp ramp, int base, int light = 2, int dark = 2);
  // Outline in the ramp's darkest shade, then the shaded fill.
  void Part(const Mask& mask, ArtPalette::Ramp ramp, int base, int outline = -1);
  // Ordered dithering between two entries, t in [0, 1] picks the mix.
  static bool Dither(int x, int y, double t);

  // Copies another canvas here; pixels equal to key are left out.
  void Blit(const Canvas& source, int x, int y, int key = -1);
  // Copies a rectangle of another canvas here, optionally mirrored.
  void BlitRect(const Canvas& source, int sx, int sy, int w, int h, int x, int y, int key, bool mirror);
  // Replaces every pixel equal to from by to.
  void Replace(uint8_t from, uint8_t to);

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace varnel::artgen
