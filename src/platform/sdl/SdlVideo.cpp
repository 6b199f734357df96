#include "platform/sdl/SdlVideo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/WindowFit.h"

namespace varnel::sdl {
namespace {

// Where the window's client area usually opens on the desktop.
constexpr int kUsualX = 197, kUsualY = 174;

// The usable area (less task bars and docks) of the display that holds the
// window's usual place; false when SDL cannot tell.
bool UsableArea(Rect& area) {
  const SDL_Point usual{kUsualX, kUsualY};
  int display = SDL_GetPointDisplayIndex(&usual);
  if (display < 0) display = 0;
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
  area = Rect{r.x, r.y, r.x + r.w, r.y + r.h};
  return true;
}

// Whether a renderer draws on a graphics card, so that presenting with vsync
// is cheap. Mesa's software OpenGL (what machines without a card get) does
// not count: it costs many times a plain copy into the window.
bool OnGraphicsCard(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return false;
  std::string name = info.name ? info.name : "";
  if (name.rfind("opengl", 0) != 0) return true;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!text) return false;
  std::string gl = reinterpret_cast<const char*>(text);
  for (char& c : gl) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "software", "swrast"})
    if (gl.find(soft) != std::string::npos) return false;
  return true;
}

// Whether the machine may have a graphics card at all. Without a display
// device, OpenGL can only be Mesa's software rasteriser, which is not worth
// loading just to find that out.
bool MayHaveGraphicsCard() {
#ifdef __linux__
  std::error_code error;
  return std::filesystem::exists("/dev/dri", error);
#else
  return true;
#endif
}

}  // namespace

SdlVideo::SdlVideo(int scale, bool headless) : scale_(scale), headless_(headless) {}

SdlVideo::~SdlVideo() {
  if (watching_) SDL_DelEventWatch(&SdlVideo::WatchWindow, this);
  Finalize();
  if (window_) SDL_DestroyWindow(window_);
}

int SdlVideo::WatchWindow(void* self, SDL_Event* event) {
  auto* video = static_cast<SdlVideo*>(self);
  if (event->type == SDL_WINDOWEVENT && video->window_ &&
      event->window.windowID == SDL_GetWindowID(video->window_)) {
    switch (event->window.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        video->showWhole_ = true;
        break;
      default:
        break;
    }
  }
  return 0;
}

bool SdlVideo::Initialize(bool fullScreen) {
  fullScreen_ = fullScreen;
  showWhole_ = true;
  if (!watching_) {
    SDL_AddEventWatch(&SdlVideo::WatchWindow, this);
    watching_ = true;
  }
  if (!window_ && !OpenWindow()) return false;
  SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_SetWindowBordered(window_, fullScreen ? SDL_FALSE : SDL_TRUE);
  if (!fullScreen) SDL_SetWindowSize(window_, 640 * scale_, 480 * scale_);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // On a graphics card the frame is presented through a renderer with vsync,
  // which also scales it. Without a card (or headless) the frame is copied
  // straight into the window's own surface instead, scaled by hand, only the
  // parts that changed.
  direct_ = true;
  if (!headless_ && MayHaveGraphicsCard()) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ && OnGraphicsCard(renderer_)) {
      direct_ = false;
    } else if (renderer_) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (direct_) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window_)) return true;
    direct_ = false;
  }
  if (!renderer_)
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::fprintf(stderr, "varnel: cannot draw in the window: %s\n", SDL_GetError());
    return false;
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  return texture_ != nullptr;
}

bool SdlVideo::OpenWindow() {
  // A window that would not fit at its usual place goes where it fits, and a
  // scale too large for the display falls back to the largest that fits. A
  // hidden (headless) window keeps the scale asked for.
  const int wanted = scale_;
  Rect area;
  const bool known = UsableArea(area);
  platform::WindowFit fit{wanted > 0 ? wanted : 1, kUsualX, kUsualY};
  if (known && (!headless_ || wanted == 0)) fit = platform::FitWindow(area, wanted, kUsualX, kUsualY);
  scale_ = fit.scale;
  const Uint32 flags = headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow("Varnel", fit.x, fit.y, 640 * scale_, 480 * scale_, flags);
  if (!window_) {
    std::fprintf(stderr, "varnel: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  // The window manager's frame, where it is known by now, must fit too.
  platform::FrameBorders b;
  if (known && !headless_ && SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) == 0 &&
      (b.top || b.left || b.bottom || b.right)) {
    const platform::WindowFit framed = platform::FitWindow(area, wanted, kUsualX, kUsualY, b);
    if (framed.scale != scale_) SDL_SetWindowSize(window_, 640 * framed.scale, 480 * framed.scale);
    if (framed.x != fit.x || framed.y != fit.y) SDL_SetWindowPosition(window_, framed.x, framed.y);
    scale_ = framed.scale;
  }
  if (wanted > 0 && scale_ < wanted)
    std::fprintf(stderr, "varnel: --scale %d does not fit the display (%dx%d usable); using --scale %d\n",
                 wanted, area.Width(), area.Height(), scale_);
  return true;
}

void SdlVideo::Finalize() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
}

platform::FrameMapping SdlVideo::Mapping() const {
  int pointsWide = 0, pointsHigh = 0, pixelsWide = 640 * scale_, pixelsHigh = 480 * scale_;
  if (window_) SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
  // The frame is drawn in the renderer's output or in the window's own
  // surface, both in pixels, which may be more than the window's points.
  if (renderer_)
    SDL_GetRendererOutputSize(renderer_, &pixelsWide, &pixelsHigh);
  else if (window_)
    SDL_GetWindowSizeInPixels(window_, &pixelsWide, &pixelsHigh);
  return platform::FrameMapping(pointsWide, pointsHigh, pixelsWide, pixelsHigh, fullScreen_);
}

SDL_Rect SdlVideo::Destination() const {
  const Rect d = Mapping().Drawn();
  return SDL_Rect{d.left, d.top, d.Width(), d.Height()};
}

void SdlVideo::PresentToSurface(const Surface& frame, const std::vector<Rect>* changed) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  bool whole =
      !changed || showWhole_ || target != shown_ || target->w != shownWidth_ || target->h != shownHeight_;
  if (!whole && changed->empty()) return;  // the window shows this frame already
  SDL_Rect dest = Destination();
  if (whole && (dest.x > 0 || dest.y > 0 || dest.w < target->w || dest.h < target->h))
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));  // the bars beside a 4:3 frame
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  std::vector<SDL_Rect> rects;
  if (whole) {
    copy_.Copy(frame, target, dest, frame.Bounds());
  } else {
    rects.reserve(changed->size());
    for (const Rect& r : *changed) {
      SDL_Rect area = copy_.Copy(frame, target, dest, r);
      if (area.w > 0 && area.h > 0) rects.push_back(area);
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (whole)
    SDL_UpdateWindowSurface(window_);
  else if (!rects.empty())
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  shown_ = target;
  shownWidth_ = target->w;
  shownHeight_ = target->h;
  showWhole_ = false;
}

void SdlVideo::Present(const Surface& frame, const std::vector<Rect>* changed) {
  if (direct_) {
    PresentToSurface(frame, changed);
    return;
  }
  if (!renderer_ || !texture_) return;
  SDL_UpdateTexture(texture_, nullptr, frame.Pixels().data(), frame.Width() * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect dst = Destination();
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

int SdlVideo::OuterWidth() const {
  if (fullScreen_ || !window_) return 640;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return 640;
  return 640 + left + right;
}

void SdlVideo::SetCursorVisible(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

platform::WindowPlacement SdlVideo::SavePlacement() {
  platform::WindowPlacement p;
  if (!window_) return p;
  SDL_GetWindowPosition(window_, &p.X, &p.Y);
  p.Valid = true;
  return p;
}

void SdlVideo::RestorePlacement(const platform::WindowPlacement& placement) {
  if (window_ && placement.Valid) SDL_SetWindowPosition(window_, placement.X, placement.Y);
}

void SdlVideo::WindowToSurface(int& x, int& y) const { Mapping().WindowToFrame(x, y); }

void SdlVideo::SurfaceToWindow(int& x, int& y) const { Mapping().FrameToWindow(x, y); }

}  // namespace varnel::sdl
