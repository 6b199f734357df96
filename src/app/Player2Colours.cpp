/*
 * Recolours pictures for player 2: ColourForPlayer2 passes each palette through Player2Palette,
 * which takes colours to HSL, turns the hue of strong blues and reds, and converts back.
 */
#include "app/Player2Colours.h"

#include <algorithm>
#include <cmath>

namespace varnel {
namespace {

struct Hsl {
  double h, s, l;  // hue in degrees 0..360, saturation and lightness 0..1
};

Hsl ToHsl(Color c) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
  Hsl out{0, 0, (hi + lo) / 2};
  if (d <= 0) return out;
  out.s = d / (1 - std::fabs(2 * out.l - 1));
  // Adding 6 keeps the hue positive when blue exceeds green: (200, 0, 100) gives -0.5 + 6 = 5.5,
  // so 330 degrees.
  if (hi == r)
    out.h = 60 * std::fmod((g - b) / d + 6, 6);
  else if (hi == g)
    out.h = 60 * ((b - r) / d + 2);
  else
    out.h = 60 * ((r - g) / d + 4);
  return out;
}

Color FromHsl(Hsl c) {
  const double chroma = (1 - std::fabs(2 * c.l - 1)) * c.s;
  // A swapped red can be negative: 10 - 135 = -125 wraps to 235.
  const double h = std::fmod(c.h + 360, 360) / 60;
  const double x = chroma * (1 - std::fabs(std::fmod(h, 2) - 1));
  double r = 0, g = 0, b = 0;
  if (h < 1)
    r = chroma, g = x;
  else if (h < 2)
    r = x, g = chroma;
  else if (h < 3)
    g = chroma, b = x;
  else if (h < 4)
    g = x, b = chroma;
  else if (h < 5)
    r = x, b = chroma;
  else
    r = chroma, b = x;
  const double m = c.l - chroma / 2;
  auto byte = [&](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v + m, 0.0, 1.0) * 255)); };
  return Color{byte(r), byte(g), byte(b)};
}

// How far blue and red lie apart on the colour wheel (218 to 353 degrees).
constexpr double kSwap = 135;

}  // namespace

Palette Player2Palette(const Palette& palette, Color transparent) {
  Palette out = palette;
  for (Color& c : out) {
    if (c == transparent) continue;
    Hsl hsl = ToHsl(c);
    const bool blue = hsl.h >= 190 && hsl.h <= 260 && hsl.s >= 0.3;
    // Greys have hue 0, inside the red range; only the saturation test keeps them out.
    const bool red = (hsl.h >= 335 || hsl.h <= 15) && hsl.s >= 0.35;
    if (!blue && !red) continue;
    hsl.h += blue ? kSwap : -kSwap;
    c = FromHsl(hsl);
    if (c == transparent) c.b ^= 1;  // never drawn as a hole
  }
  return out;
}

// Call this once per list: a second pass turns a blue moved from 218 to 353 degrees back again.
void ColourForPlayer2(TDXImageList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    TPictureCollectionItem* item = list.Items(i);
    TDIB picture = item->Picture();
    picture.ColorTable = Player2Palette(picture.ColorTable, item->TransparentColor);
    item->SetPicture(std::move(picture));
  }
}

}  // namespace varnel
