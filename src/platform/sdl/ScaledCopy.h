#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/Rect.h"
#include "platform/Surface.h"

namespace varnel::sdl {

// Copies parts of a frame into a window's own surface, stretched nearest
// neighbour onto a destination rectangle (a whole-number scale, or the 4:3
// area of a full screen). Without a graphics card this is far cheaper than a
// renderer: only the parts a frame changed are scaled and sent, and each
// destination row that repeats the one above it is a plain copy.
class ScaledCopy {
 public:
  // Copies the part of `frame` inside `part` (frame pixels) to where it lands
  // inside `dest` on `target`, and returns that area of the target. The
  // target must be locked if it needs to be.
  SDL_Rect Copy(const Surface& frame, SDL_Surface* target, const SDL_Rect& dest, const Rect& part);

 private:
  // The frame column (row) each destination column (row) shows.
  void Map(int frameWidth, int frameHeight, const SDL_Rect& dest);

  SDL_Rect mapped_{0, 0, 0, 0};
  int frameWidth_ = 0, frameHeight_ = 0;
  std::vector<int> columns_, rows_;
  // One destination row in the frame's format, for targets in another.
  std::vector<uint32_t> row_;
};

}  // namespace varnel::sdl
