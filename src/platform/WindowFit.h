#pragma once

#include "platform/Rect.h"

namespace varnel::platform {

// The frame a window manager draws around a window's client area.
struct FrameBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// Where the game's window goes and how large it is.
struct WindowFit {
  int scale = 1;     // the client area is 640 x 480 times this
  int x = 0, y = 0;  // the client area's top-left corner on the desktop
};

// The largest scale the window may have.
constexpr int kMaxWindowScale = 4;

// Fits the game's window into a display's usable area: the largest scale up
// to `wanted` (0: as large as fits, up to kMaxWindowScale) whose window and
// frame fit the area, never below 1; placed with its client area at the usual
// place when the whole frame fits there, else centred in the area.
WindowFit FitWindow(const Rect& area, int wanted, int usualX, int usualY, const FrameBorders& borders = {});

}  // namespace varnel::platform
