/*
 * Paints rectangles, text and palette pictures onto a true-colour page. The drawing methods all
 * end in Set, which drops points outside the page, so shapes may hang over an edge. Picture pixels
 * are palette indices, turned into colours as they are copied; those equal to the picture's key
 * are skipped and leave the page showing.
 */
#include "Sheet.h"

#include <algorithm>
#include <cctype>

#include "PixelFont.h"

namespace varnel::artgen {

Sheet::Sheet(int width, int height, uint32_t background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, background) {}

void Sheet::FillRect(int x, int y, int w, int h, uint32_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Sheet::Frame(int x, int y, int w, int h, uint32_t c) {
  FillRect(x, y, w, 1, c);
  FillRect(x, y + h - 1, w, 1, c);
  FillRect(x, y, 1, h, c);
  FillRect(x + w - 1, y, 1, h, c);
}

void Sheet::Text(const std::string& text, int x, int y, uint32_t c, int scale) {
  std::string upper = text;
  // toupper is undefined for negative values other than EOF, hence the unsigned char parameter.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char ch) { return std::toupper(ch); });
  int w = PixelFont::Width(upper, scale), h = PixelFont::Height(scale);
  Mask m(w + 1, h + 1);
  PixelFont::Draw(m, upper, scale, 0, 0);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (m.Get(i, j)) Set(x + i, y + j, c);
}

void Sheet::Pattern(const Picture& picture, int k, bool mirrored, int x, int y) {
  const Palette& pal = ArtPalette::Get().Colors();
  const uint8_t key = picture.Key();
  const int pw = picture.PatternWidth(), ph = picture.PatternHeight();
  const int px = picture.PatternX(k), py = picture.PatternY(k);
  const int W = picture.canvas.Width();
  for (int j = 0; j < ph; ++j)
    for (int i = 0; i < pw; ++i) {
      // The cell is located in the unmirrored picture and then flipped, so k keeps its unmirrored
      // numbering. In a 200-wide picture, a 50-wide cell at column 0 is read from column 199 down
      // to 150.
      int sx = mirrored ? W - 1 - (px + i) : px + i;
      uint8_t c = picture.canvas.Get(sx, py + j);
      if (c == key) continue;
      Set(x + i, y + j, pal[c].ToXrgb());
    }
}

void Sheet::Whole(const Picture& picture, int x, int y) {
  const Palette& pal = ArtPalette::Get().Colors();
  const uint8_t key = picture.Key();
  for (int j = 0; j < picture.canvas.Height(); ++j)
    for (int i = 0; i < picture.canvas.Width(); ++i) {
      uint8_t c = picture.canvas.Get(i, j);
      if (c != key) Set(x + i, y + j, pal[c].ToXrgb());
    }
}

}  // namespace varnel::artgen
