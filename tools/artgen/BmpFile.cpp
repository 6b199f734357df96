/*
 * Turns a canvas and a palette into the bytes of a BMP, working out the sizes first and then
 * appending headers, palette and rows strictly in file order, since no field is patched later.
 */
#include "BmpFile.h"

namespace varnel::artgen {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Canvas& canvas, const Palette& palette) {
  const int w = canvas.Width(), h = canvas.Height();
  // Rounds the row up to a multiple of four: a width of 5 gives 8, so three zero bytes follow each
  // row.
  const int stride = (w + 3) & ~3;
  // Pixels start at byte 1078, which holds only while the palette loop below writes exactly 256
  // four-byte entries.
  const uint32_t pixelOffset = 14 + 40 + 256 * 4;
  const uint32_t imageSize = static_cast<uint32_t>(stride) * h;
  std::vector<uint8_t> out;
  out.reserve(pixelOffset + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, pixelOffset + imageSize);
  Put32(out, 0);
  Put32(out, pixelOffset);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(w));
  Put32(out, static_cast<uint32_t>(h));  // positive: rows stored bottom-up
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);  // BI_RGB
  Put32(out, imageSize);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 256);
  Put32(out, 0);
  for (const Color& c : palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) out.push_back(canvas.Get(x, y));
    for (int x = w; x < stride; ++x) out.push_back(0);
  }
  return out;
}

}  // namespace varnel::artgen
