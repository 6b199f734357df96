#pragma once

// A screenshot the program wrote, read back as 640x480 pixels (0xRRGGBB), so
// a test can look at a part of the picture.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Rect.h"

namespace varnel::testing {

struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
  // How many pixels of `area` have exactly this colour.
  int Count(const Rect& area, uint32_t colour) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += At(x, y) == colour;
    return n;
  }
};

// Empty (width 0) when the file does not read as a picture.
inline Screenshot LoadScreenshot(const std::string& path) {
  Screenshot shot;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return shot;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return shot;
  shot.width = s->w, shot.height = s->h;
  shot.pixels.resize(static_cast<size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&shot.pixels[static_cast<size_t>(y) * s->w], static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(s->w) * 4);
  SDL_FreeSurface(s);
  return shot;
}

}  // namespace varnel::testing
