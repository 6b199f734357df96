#pragma once

#include <SDL.h>

#include "platform/FrameMapping.h"
#include "platform/VideoBackend.h"
#include "platform/sdl/ScaledCopy.h"

namespace varnel::sdl {

// The game's window on SDL: the 640x480 frame scaled by a whole number in a
// window, or shown 4:3 and centred in full screen, nearest neighbour. The
// window is fitted to the display it opens on (see FitWindow).
class SdlVideo : public platform::VideoBackend {
 public:
  // scale 0: the largest that fits the display.
  SdlVideo(int scale, bool headless);
  ~SdlVideo() override;

  bool Initialize(bool fullScreen) override;
  void Finalize() override;
  void Present(const Surface& frame, const std::vector<Rect>* changed) override;
  int OuterWidth() const override;
  void SetCursorVisible(bool visible) override;
  platform::WindowPlacement SavePlacement() override;
  void RestorePlacement(const platform::WindowPlacement& placement) override;
  void WindowToSurface(int& x, int& y) const override;
  // The reverse, for events a replay puts into the window.
  void SurfaceToWindow(int& x, int& y) const;

  SDL_Window* Window() const { return window_; }
  // The frame's place in the window as it is now.
  platform::FrameMapping Mapping() const;

 private:
  // Makes the window, fitted to the display; false when it cannot be made.
  bool OpenWindow();
  SDL_Rect Destination() const;
  // Copies the frame into the window's own surface, scaled, only the parts
  // that changed when the window holds the last frame.
  void PresentToSurface(const Surface& frame, const std::vector<Rect>* changed);
  // Notes the events after which the window must be shown whole again.
  static int WatchWindow(void* self, SDL_Event* event);

  int scale_;
  bool headless_;
  bool fullScreen_ = false;
  bool direct_ = false;  // drawn into the window's surface, no renderer
  ScaledCopy copy_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // What the window's own surface holds: the next frame is copied whole
  // after the window was uncovered, resized or made anew.
  bool showWhole_ = true;
  SDL_Surface* shown_ = nullptr;
  int shownWidth_ = 0, shownHeight_ = 0;
  bool watching_ = false;
};

}  // namespace varnel::sdl
