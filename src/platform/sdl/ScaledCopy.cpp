/*
 * Stretches part of a frame onto a target surface with the help of lookup tables. Map notes which
 * frame column and row each destination column and row shows; Copy turns the wanted part into
 * destination offsets with FirstShowing, clips them to the target and fills the area row by row.
 * The tables outlive a call and are rebuilt only when the frame size or the destination changes.
 */
#include "platform/sdl/ScaledCopy.h"

#include <algorithm>
#include <cstring>

namespace varnel::sdl {
namespace {

// The first destination offset whose frame pixel is at or past `at`, for a
// frame `size` pixels long shown `length` pixels long.
int FirstShowing(int at, int size, int length) {
  // Rounds up, as the inverse of the rounding down in Map. For size 4 and length 10, offset 2
  // shows pixel 0 and offset 3 shows pixel 1; for at = 1 this gives (10 + 3) / 4 = 3.
  return static_cast<int>((static_cast<int64_t>(at) * length + size - 1) / size);
}

}  // namespace

void ScaledCopy::Map(int frameWidth, int frameHeight, const SDL_Rect& dest) {
  if (frameWidth == frameWidth_ && frameHeight == frameHeight_ && dest.x == mapped_.x &&
      dest.y == mapped_.y && dest.w == mapped_.w && dest.h == mapped_.h)
    return;
  frameWidth_ = frameWidth, frameHeight_ = frameHeight, mapped_ = dest;
  columns_.resize(static_cast<size_t>(std::max(dest.w, 0)));
  rows_.resize(static_cast<size_t>(std::max(dest.h, 0)));
  for (int i = 0; i < dest.w; ++i)
    columns_[i] = static_cast<int>(static_cast<int64_t>(i) * frameWidth / dest.w);
  for (int i = 0; i < dest.h; ++i)
    rows_[i] = static_cast<int>(static_cast<int64_t>(i) * frameHeight / dest.h);
}

SDL_Rect ScaledCopy::Copy(const Surface& frame, SDL_Surface* target, const SDL_Rect& dest, const Rect& part) {
  Map(frame.Width(), frame.Height(), dest);
  Rect p{std::max(part.left, 0), std::max(part.top, 0), std::min(part.right, frame.Width()),
         std::min(part.bottom, frame.Height())};
  // An empty frame also leaves here, before FirstShowing would divide by its size.
  if (p.left >= p.right || p.top >= p.bottom || dest.w <= 0 || dest.h <= 0) return SDL_Rect{0, 0, 0, 0};
  // The destination area, clipped to the target.
  int x0 = std::max(FirstShowing(p.left, frame.Width(), dest.w), -dest.x);
  // The exclusive edge maps to an exclusive edge, so adjoining parts meet without a gap or an
  // overlap.
  int x1 = std::min(FirstShowing(p.right, frame.Width(), dest.w), target->w - dest.x);
  int y0 = std::max(FirstShowing(p.top, frame.Height(), dest.h), -dest.y);
  int y1 = std::min(FirstShowing(p.bottom, frame.Height(), dest.h), target->h - dest.y);
  if (x0 >= x1 || y0 >= y1) return SDL_Rect{0, 0, 0, 0};
  const int width = x1 - x0;
  const bool sameFormat = target->format->format == SDL_PIXELFORMAT_RGB888;
  if (!sameFormat) row_.resize(static_cast<size_t>(width));
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  const uint8_t* last = nullptr;
  int lastRow = -1;
  for (int y = y0; y < y1; ++y) {
    uint8_t* to = pixels + static_cast<size_t>(dest.y + y) * target->pitch +
                  static_cast<size_t>(dest.x + x0) * target->format->BytesPerPixel;
    const int row = rows_[y];
    // The finished row is already in the target's format, so repeating it skips the conversion as
    // well as the scaling.
    if (row == lastRow) {
      std::memcpy(to, last, static_cast<size_t>(width) * target->format->BytesPerPixel);
      continue;
    }
    const uint32_t* from = frame.Row(row);
    uint32_t* out = sameFormat ? reinterpret_cast<uint32_t*>(to) : row_.data();
    // At equal widths each column shows itself, so x0 indexes the frame directly.
    if (dest.w == frame.Width()) {
      std::memcpy(out, from + x0, sizeof(uint32_t) * width);
    } else {
      for (int x = 0; x < width; ++x) out[x] = from[columns_[x0 + x]];
    }
    if (!sameFormat)
      SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, row_.data(), width * 4, target->format->format, to,
                        target->pitch);
    last = to;
    lastRow = row;
  }
  return SDL_Rect{dest.x + x0, dest.y + y0, width, y1 - y0};
}

}  // namespace varnel::sdl
