#include "platform/FrameMapping.h"

#include <algorithm>
#include <cstdint>

namespace varnel::platform {
namespace {

// Rounds towards minus infinity, so points left of or above the frame map
// below 0 rather than onto its first pixel.
int FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

// The point in the middle of those whose corner pixel shows frame pixel `at`
// (of a frame `size` long drawn `length` pixels long from `from`); when a
// point is larger than a frame pixel, the point that holds its middle.
int ToPoint(int at, int size, int from, int length, int pixels, int points) {
  const int64_t first = from + (static_cast<int64_t>(at) * length + size - 1) / size;
  const int64_t past = from + (static_cast<int64_t>(at + 1) * length + size - 1) / size;
  if (pixels <= 0 || points <= 0) return static_cast<int>((first + std::max(past - 1, first)) / 2);
  auto ceilDiv = [](int64_t a, int64_t b) { return -FloorDiv(-a, b); };
  const int64_t lo = ceilDiv(first * points, pixels), hi = ceilDiv(past * points, pixels) - 1;
  if (lo <= hi) return static_cast<int>((lo + hi) / 2);
  return FloorDiv((first + past) / 2 * points, pixels);
}

}  // namespace

FrameMapping::FrameMapping(int pointsWide, int pointsHigh, int pixelsWide, int pixelsHigh, bool fullScreen)
    : pointsWide_(pointsWide), pointsHigh_(pointsHigh), pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh) {
  int w = pixelsWide, h = pixelsHigh;
  if (!fullScreen) {
    drawn_ = Rect{0, 0, w, h};
    return;
  }
  const int dw = std::min(w, h * 4 / 3), dh = dw * 3 / 4;
  const int x = (w - dw) / 2, y = (h - dh) / 2;
  drawn_ = Rect{x, y, x + dw, y + dh};
}

void FrameMapping::WindowToFrame(int& x, int& y) const {
  const int dw = drawn_.Width(), dh = drawn_.Height();
  if (dw <= 0 || dh <= 0) return;
  int64_t px = x, py = y;
  if (pointsWide_ > 0 && pointsHigh_ > 0) {
    // The window pixel under the point's top left corner.
    px = FloorDiv(px * pixelsWide_, pointsWide_);
    py = FloorDiv(py * pixelsHigh_, pointsHigh_);
  }
  // The same rounding as the scaled copy: pixel i of the area shows frame
  // pixel i * 640 / width.
  x = FloorDiv((px - drawn_.left) * 640, dw);
  y = FloorDiv((py - drawn_.top) * 480, dh);
}

void FrameMapping::FrameToWindow(int& x, int& y) const {
  x = ToPoint(x, 640, drawn_.left, drawn_.Width(), pixelsWide_, pointsWide_);
  y = ToPoint(y, 480, drawn_.top, drawn_.Height(), pixelsHigh_, pointsHigh_);
}

}  // namespace varnel::platform
