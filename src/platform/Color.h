#pragma once

#include <array>
#include <cstdint>

namespace varnel {

// A colour as the game thinks of it: red, green and blue bytes.
struct Color {
  uint8_t r = 0, g = 0, b = 0;
  constexpr uint32_t ToXrgb() const { return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b; }
  static constexpr Color FromXrgb(uint32_t p) {
    return Color{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
  }
  friend constexpr bool operator==(Color, Color) = default;
};

using Palette = std::array<Color, 256>;

}  // namespace varnel
