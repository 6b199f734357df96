/*
 * Paints palette-index pixels from rectangles, lines, masks and other canvases. Drawing goes
 * through Set, which drops coordinates outside the canvas, so shapes may hang over the edges,
 * while Get has no such check and its callers must stay inside. Mask painting scans the whole
 * canvas, with mask and canvas sharing one origin.
 */
#include "Canvas.h"

#include <cmath>
#include <cstdlib>

namespace varnel::artgen {

Canvas::Canvas(int width, int height, uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Canvas::FillRect(int x, int y, int w, int h, uint8_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

// Bresenham with both end points drawn; err decides which axis steps next. From (0,0) to (3,1) it
// sets (0,0), (1,0), (2,1) and (3,1).
void Canvas::Line(Pt a, Pt b, uint8_t c) {
  int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
  int x1 = static_cast<int>(std::floor(b.x)), y1 = static_cast<int>(std::floor(b.y));
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  while (true) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Canvas::Flat(const Mask& mask, uint8_t c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (mask.Get(x, y)) Set(x, y, c);
}

void Canvas::Outline(const Mask& mask, uint8_t c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (mask.Get(x, y)) continue;
      if (mask.Get(x - 1, y) || mask.Get(x + 1, y) || mask.Get(x, y - 1) || mask.Get(x, y + 1)) Set(x, y, c);
    }
}

void Canvas::Shaded(const Mask& mask, ArtPalette::Ramp ramp, int base, int light, int dark) {
  const ArtPalette& pal = ArtPalette::Get();
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (!mask.Get(x, y)) continue;
      int s = base;
      // Light comes from the upper left: an edge one step that way is lit,
      // an edge one or two steps the other way is in shadow.
      if (!mask.Get(x - 1, y - 1) || !mask.Get(x, y - 1))
        s += light;
      else if (!mask.Get(x - 1, y))
        s += light / 2 + (light & 1);
      // Separate from the light test, so a pixel can take both: a column one pixel wide with light
      // 2 and dark 2 ends up back at base.
      if (!mask.Get(x + 1, y + 1) || !mask.Get(x + 1, y))
        s -= dark;
      else if (!mask.Get(x + 2, y + 2) || !mask.Get(x, y + 1))
        s -= (dark + 1) / 2;
      Set(x, y, pal.Shade(ramp, s));
    }
}

// Outline touches only pixels outside the mask and Shaded only those inside, so neither overwrites
// the other.
void Canvas::Part(const Mask& mask, ArtPalette::Ramp ramp, int base, int outline) {
  const ArtPalette& pal = ArtPalette::Get();
  Outline(mask, outline >= 0 ? static_cast<uint8_t>(outline) : pal.Shade(ramp, 0));
  Shaded(mask, ramp, base);
}

bool Canvas::Dither(int x, int y, double t) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Thresholds run from 1/32 to 31/32, so t = 0 never passes, t = 1 always does and t = 0.5 passes
  // 8 of the 16 cells.
  return (kBayer[y & 3][x & 3] + 0.5) / 16.0 < t;
}

void Canvas::Blit(const Canvas& source, int x, int y, int key) {
  BlitRect(source, 0, 0, source.width_, source.height_, x, y, key, false);
}

void Canvas::BlitRect(const Canvas& source, int sx, int sy, int w, int h, int x, int y, int key,
                      bool mirror) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int srcX = mirror ? sx + w - 1 - i : sx + i;
      // Get is unchecked, so positions outside the source are skipped here. Mirrored, sx 10 and w
      // 4 read columns 13 down to 10.
      if (!source.Inside(srcX, sy + j)) continue;
      uint8_t c = source.Get(srcX, sy + j);
      if (key >= 0 && c == key) continue;
      Set(x + i, y + j, c);
    }
}

void Canvas::Replace(uint8_t from, uint8_t to) {
  for (uint8_t& p : pixels_)
    if (p == from) p = to;
}

}  // namespace varnel::artgen
