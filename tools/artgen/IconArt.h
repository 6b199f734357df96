#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnel::artgen {

// The game's icon for desktop menus: a sword across a night-blue plate with
// a gold rim, and a glowing ice shot behind it. It is drawn from one list of
// shapes, so the scalable SVG and every PNG size show the same picture.
class IconArt {
 public:
  // The sizes of the PNG icons menus ask for, in pixels.
  static const std::vector<int>& Sizes();
  // size x size pixels, 0xAARRGGBB with straight alpha, row-major.
  static std::vector<uint32_t> Render(int size);
  // The same shapes as an SVG document.
  static std::string Svg();
};

}  // namespace varnel::artgen
