#pragma once

#include <algorithm>
#include <vector>

#include "platform/VideoBackend.h"

namespace varnel::platform {

// A display with no window, for tests: it shows nothing and remembers what
// it was asked to do. With keepWindow it keeps what a window would show,
// updated only where each present says the frame changed.
class NullVideo : public VideoBackend {
 public:
  bool Initialize(bool fullScreen) override {
    ++initializeCount;
    this->fullScreen = fullScreen;
    return canInitialize;
  }
  void Finalize() override { ++finalizeCount; }
  void Present(const Surface& frame, const std::vector<Rect>* changed) override {
    ++presentCount;
    if (!keepWindow) return;
    if (!changed || window.Width() != frame.Width() || window.Height() != frame.Height()) {
      window = frame;
      return;
    }
    for (const Rect& r : *changed)
      for (int y = r.top; y < r.bottom; ++y)
        std::copy(frame.Row(y) + r.left, frame.Row(y) + r.right, window.WritableRow(y) + r.left);
  }
  int OuterWidth() const override { return fullScreen ? 640 : 640 + frameWidth; }
  void SetCursorVisible(bool visible) override { cursorVisible = visible; }
  WindowPlacement SavePlacement() override { return placement; }
  void RestorePlacement(const WindowPlacement& p) override { placement = p, ++restoreCount; }
  void WindowToSurface(int& /*x*/, int& /*y*/) const override {}

  bool keepWindow = false;
  Surface window;
  bool canInitialize = true;
  bool fullScreen = false;
  bool cursorVisible = true;
  int frameWidth = 0;
  int initializeCount = 0, finalizeCount = 0, presentCount = 0, restoreCount = 0;
  WindowPlacement placement{197, 174, true};
};

}  // namespace varnel::platform
