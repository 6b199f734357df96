#pragma once

#include <string>

#include "Mask.h"

namespace varnel::artgen {

// The generator's own 5x7 capital font. Button texts and banners are built
// from it, so the art never depends on the fonts installed on a machine.
class PixelFont {
 public:
  // Width in pixels of a text at a scale (each font pixel becomes scale x
  // scale pixels; one font pixel of space between letters).
  static int Width(const std::string& text, int scale);
  static int Height(int scale) { return 7 * scale; }
  // Adds the letters to a mask with their top-left corner at (x, y).
  static void Draw(Mask& mask, const std::string& text, int scale, int x, int y);
  // Centred in a box.
  static void DrawCentered(Mask& mask, const std::string& text, int scale, int boxX, int boxY, int boxW,
                           int boxH);
};

}  // namespace varnel::artgen
