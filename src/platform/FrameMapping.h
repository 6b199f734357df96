#pragma once

#include "platform/Rect.h"

namespace varnel::platform {

// Where the 640x480 frame lands in the window, and the way between the
// window's points (where the mouse is) and the frame's pixels. The window is
// measured twice: in points, as events give positions, and in the pixels the
// frame is drawn in (a renderer's output, or the window's own surface), which
// differ on high-density screens. Windowed, the frame fills the window; in
// full screen it is the largest 4:3 area, centred, bars beside it.
class FrameMapping {
 public:
  FrameMapping(int pointsWide, int pointsHigh, int pixelsWide, int pixelsHigh, bool fullScreen);

  // The drawn area in window pixels (x, y, width, height as left, top,
  // right, bottom).
  Rect Drawn() const { return drawn_; }
  // The frame pixel a window point shows; outside the frame (the bars) it
  // lies outside 0..639, 0..479.
  void WindowToFrame(int& x, int& y) const;
  // A window point on the middle of a frame pixel, so the way back lands on
  // that pixel.
  void FrameToWindow(int& x, int& y) const;

 private:
  int pointsWide_, pointsHigh_, pixelsWide_, pixelsHigh_;
  Rect drawn_;
};

}  // namespace varnel::platform
