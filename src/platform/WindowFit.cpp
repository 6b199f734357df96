#include "platform/WindowFit.h"

#include <algorithm>

namespace varnel::platform {

WindowFit FitWindow(const Rect& area, int wanted, int usualX, int usualY, const FrameBorders& borders) {
  const int frameWidth = borders.left + borders.right, frameHeight = borders.top + borders.bottom;
  WindowFit fit;
  fit.scale = wanted > 0 ? std::min(wanted, kMaxWindowScale) : kMaxWindowScale;
  while (fit.scale > 1 &&
         (640 * fit.scale + frameWidth > area.Width() || 480 * fit.scale + frameHeight > area.Height()))
    --fit.scale;
  const int width = 640 * fit.scale + frameWidth, height = 480 * fit.scale + frameHeight;
  // The frame's outer edges at the usual place.
  const int left = usualX - borders.left, top = usualY - borders.top;
  if (left >= area.left && top >= area.top && left + width <= area.right && top + height <= area.bottom) {
    fit.x = usualX, fit.y = usualY;
    return fit;
  }
  // Centred; a frame larger than the area (scale 1 on a tiny display) keeps
  // its top-left corner, where the title bar is, on the display.
  fit.x = area.left + std::max(0, (area.Width() - width) / 2) + borders.left;
  fit.y = area.top + std::max(0, (area.Height() - height) / 2) + borders.top;
  return fit;
}

}  // namespace varnel::platform
