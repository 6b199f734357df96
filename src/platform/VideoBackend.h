#pragma once

#include <vector>

#include "platform/Color.h"
#include "platform/Rect.h"
#include "platform/Surface.h"

namespace varnel::platform {

// Where the window stood on the desktop, kept across a switch to full screen.
struct WindowPlacement {
  int X = 0, Y = 0;
  bool Valid = false;
};

// The window (or full screen) that shows the game's 640x480 frames.
class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  // Shows the display in a window or full screen; false when it cannot.
  virtual bool Initialize(bool fullScreen) = 0;
  virtual void Finalize() = 0;
  // Shows one composed frame. In full screen the frame has already been
  // mapped to the 256-colour palette. `changed` lists where it differs from
  // the frame presented before; null when it may differ anywhere.
  virtual void Present(const Surface& frame, const std::vector<Rect>* changed) = 0;
  // The window's outer width including its frame; 640 in full screen.
  virtual int OuterWidth() const = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual WindowPlacement SavePlacement() = 0;
  virtual void RestorePlacement(const WindowPlacement& placement) = 0;
  // Turns window pixels into surface pixels (the window may be scaled).
  virtual void WindowToSurface(int& x, int& y) const = 0;
};

}  // namespace varnel::platform
