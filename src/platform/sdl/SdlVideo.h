#pragma once

#include <SDL.h>

#include "platform/VideoBackend.h"

namespace varnel::sdl {

// The game's window on SDL: the 640x480 frame scaled by a whole number in a
// window, or shown 4:3 and centred in full screen, nearest neighbour.
class SdlVideo : public platform::VideoBackend {
 public:
  SdlVideo(int scale, bool headless);
  ~SdlVideo() override;

  bool Initialize(bool fullScreen) override;
  void Finalize() override;
  void Present(const Surface& frame) override;
  int OuterWidth() const override;
  void SetCursorVisible(bool visible) override;
  platform::WindowPlacement SavePlacement() override;
  void RestorePlacement(const platform::WindowPlacement& placement) override;
  void WindowToSurface(int& x, int& y) const override;
  // The reverse, for events a replay puts into the window.
  void SurfaceToWindow(int& x, int& y) const;

  SDL_Window* Window() const { return window_; }

 private:
  SDL_Rect Destination() const;

  int scale_;
  bool headless_;
  bool fullScreen_ = false;
  bool direct_ = false;  // drawn into the window's surface, no renderer
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace varnel::sdl
