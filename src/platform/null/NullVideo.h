#pragma once

#include "platform/VideoBackend.h"

namespace varnel::platform {

// A display with no window, for tests: it shows nothing and remembers what
// it was asked to do.
class NullVideo : public VideoBackend {
 public:
  bool Initialize(bool fullScreen) override {
    ++initializeCount;
    this->fullScreen = fullScreen;
    return canInitialize;
  }
  void Finalize() override { ++finalizeCount; }
  void Present(const Surface& /*frame*/) override { ++presentCount; }
  int OuterWidth() const override { return fullScreen ? 640 : 640 + frameWidth; }
  void SetCursorVisible(bool visible) override { cursorVisible = visible; }
  WindowPlacement SavePlacement() override { return placement; }
  void RestorePlacement(const WindowPlacement& p) override { placement = p, ++restoreCount; }
  void WindowToSurface(int& /*x*/, int& /*y*/) const override {}

  bool canInitialize = true;
  bool fullScreen = false;
  bool cursorVisible = true;
  int frameWidth = 0;
  int initializeCount = 0, finalizeCount = 0, presentCount = 0, restoreCount = 0;
  WindowPlacement placement{197, 174, true};
};

}  // namespace varnel::platform
