/*
 * Decodes the bytes of a BMP file into a top-down picture with one byte per pixel, and mirrors
 * such pictures. LoadBmp checks the header and the palette's extent before it allocates anything.
 * Uncompressed pixels are then measured once, before the copy, while RLE8 data is checked step by
 * step as it is read. Each refusal goes through Fail, which yields the empty result.
 */
#include "platform/TDIB.h"

#include <algorithm>

namespace varnel {
namespace {

// The caller must have checked that four bytes exist at this offset. The top byte is widened to
// unsigned first, because shifting it as an int could reach the sign bit.
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}
uint16_t Le16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

std::optional<TDIB> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

TDIB::TDIB(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

std::optional<TDIB> TDIB::LoadBmp(std::span<const uint8_t> b, std::string* error) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return Fail(error, "not a BMP file");
  uint32_t dataOffset = Le32(b, 10);
  uint32_t headerSize = Le32(b, 14);
  if (headerSize < 40 || 14 + headerSize > b.size()) return Fail(error, "unsupported BMP header");
  int32_t width = static_cast<int32_t>(Le32(b, 18));
  int32_t rawHeight = static_cast<int32_t>(Le32(b, 22));
  uint16_t bits = Le16(b, 28);
  uint32_t compression = Le32(b, 30);
  uint32_t used = Le32(b, 46);
  // These limits also keep the negation of rawHeight and the size products below within range.
  if (width <= 0 || rawHeight == 0 || width > 8192 || rawHeight > 8192 || rawHeight < -8192)
    return Fail(error, "bad BMP size");
  if (bits != 1 && bits != 4 && bits != 8) return Fail(error, "only 1, 4 and 8 bits per pixel are supported");
  bool rle = compression == 1;
  if (compression != 0 && !(rle && bits == 8)) return Fail(error, "unsupported BMP compression");
  bool bottomUp = rawHeight > 0;
  int height = bottomUp ? rawHeight : -rawHeight;
  uint32_t maxColors = 1u << bits;
  if (used == 0 || used > maxColors) used = maxColors;
  size_t palAt = 14 + headerSize;
  if (palAt + used * 4 > b.size() || dataOffset > b.size()) return Fail(error, "truncated BMP");

  TDIB dib(width, height);
  dib.bitCount_ = bits;
  dib.UsedColors = static_cast<int>(used);
  // The file stores each entry as blue, green, red and a fourth byte that is skipped.
  for (uint32_t i = 0; i < used; ++i)
    dib.ColorTable[i] = Color{b[palAt + i * 4 + 2], b[palAt + i * 4 + 1], b[palAt + i * 4]};
  // In a bottom-up file of height 3, file row 0 lands on y 2.
  auto rowOf = [&](int fileRow) { return bottomUp ? height - 1 - fileRow : fileRow; };

  if (!rle) {
    // Rows are padded to whole groups of four bytes: 9 pixels of 8 bits are 72 bits, which round
    // up to 12 bytes.
    size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    if (dataOffset + stride * height > b.size()) return Fail(error, "truncated BMP pixels");
    for (int r = 0; r < height; ++r) {
      const uint8_t* src = b.data() + dataOffset + stride * r;
      int y = rowOf(r);
      for (int x = 0; x < width; ++x) {
        uint8_t v;
        // In packed formats the leftmost pixel sits in the highest bits, so at 4 bits x 0 is the
        // high half of the byte and x 1 the low half.
        if (bits == 8) v = src[x];
        else if (bits == 4) v = (src[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F;
        else v = (src[x / 8] >> (7 - x % 8)) & 1;
        dib.Set(x, y, v);
      }
    }
    return dib;
  }

  // RLE8: pairs of (count, index), with escapes for end of line, end of
  // bitmap, delta moves and literal runs.
  size_t at = dataOffset;
  int x = 0, r = 0;
  // Data that stops without an end mark is accepted, and pixels never written keep index 0.
  while (at + 1 < b.size() && r < height) {
    uint8_t count = b[at], value = b[at + 1];
    at += 2;
    if (count > 0) {
      // A run past the right edge is cut there and does not wrap to the next row.
      for (int k = 0; k < count && x < width; ++k) dib.Set(x++, rowOf(r), value);
    } else if (value == 0) {
      x = 0;
      ++r;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (at + 1 >= b.size()) return Fail(error, "truncated RLE delta");
      // A delta may leave x or r outside the picture; the tests before each Set and in the loop
      // condition catch that.
      x += b[at];
      r += b[at + 1];
      at += 2;
    } else {
      if (at + value > b.size()) return Fail(error, "truncated RLE run");
      for (int k = 0; k < value; ++k)
        if (x < width && r < height) dib.Set(x++, rowOf(r), b[at + k]);
      // Literal runs are padded to an even length: 3 indexes take 4 bytes.
      at += value + (value & 1);
    }
  }
  return dib;
}

void TDIB::Mirror() {
  for (int y = 0; y < height_; ++y) {
    auto* row = pixels_.data() + static_cast<size_t>(y) * width_;
    std::reverse(row, row + width_);
  }
}

}  // namespace varnel
