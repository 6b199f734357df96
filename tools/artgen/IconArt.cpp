/*
 * Produces one icon in two forms from a single list of flat shapes: Render samples the list into
 * pixels, and Svg writes it out as vector elements. Shapes builds the list once, back to front,
 * and both outputs keep that order, so later entries cover earlier ones. Render scales pixel
 * positions into the 256-unit square, while Svg uses the units directly as its view box. Editing a
 * shape changes both outputs, but a new kind needs its own case in Contains and in Svg.
 */
#include "IconArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace varnel::artgen {
namespace {

// Shapes are laid out on a 256-unit square.
constexpr double kUnits = 256;

struct P {
  double x, y;
};

struct Rgb {
  int r, g, b;
};

// The helpers below fill this by position, so reordering or inserting fields means changing them
// too. Fields belonging to other kinds stay zero or empty.
struct Shape {
  enum Kind { kPolygon, kCircle, kRoundRect } kind;
  std::vector<P> points;                      // polygon
  double cx = 0, cy = 0, r = 0;               // circle
  double x = 0, y = 0, w = 0, h = 0, rx = 0;  // rounded rectangle
  Rgb colour;
  double opacity = 1;

  bool Contains(double px, double py) const {
    switch (kind) {
      case kCircle:
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
      case kRoundRect: {
        if (px < x || py < y || px > x + w || py > y + h) return false;
        // Inside unless in a corner square and outside its quarter circle.
        const double dx = std::max({x + rx - px, px - (x + w - rx), 0.0});
        const double dy = std::max({y + rx - py, py - (y + h - rx), 0.0});
        return dx * dx + dy * dy <= rx * rx;
      }
      case kPolygon: {
        bool inside = false;
        // Even-odd test: each edge crossed to the right of the point flips the result. j starts at
        // the last point, which closes the outline.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
          const P& a = points[i];
          const P& b = points[j];
          // Comparing both ends with the same strict test counts a shared corner once and skips
          // horizontal edges, so the division never meets b.y == a.y.
          if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
      }
    }
    return false;
  }
};

// The sword lies along the rising diagonal: u runs from the pommel to the
// tip, v across the blade.
P OnSword(double u, double v) {
  // A 45-degree turn about (128, 128) that keeps lengths. The tip at u = 114 lands near (208.6,
  // 47.4); negative v is the upper-left side.
  const double c = std::sqrt(0.5);
  return {128 + u * c + v * c, 128 - u * c + v * c};
}

Shape SwordPart(std::vector<P> uv, Rgb colour, double opacity = 1) {
  Shape s{Shape::kPolygon, {}, 0, 0, 0, 0, 0, 0, 0, 0, colour, opacity};
  for (const P& p : uv) s.points.push_back(OnSword(p.x, p.y));
  return s;
}

std::vector<P> Box(double u0, double v0, double u1, double v1) {
  return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

Shape Circle(double cx, double cy, double r, Rgb colour, double opacity = 1) {
  return Shape{Shape::kCircle, {}, cx, cy, r, 0, 0, 0, 0, 0, colour, opacity};
}

Shape RoundRect(double x, double y, double w, double h, double rx, Rgb colour) {
  return Shape{Shape::kRoundRect, {}, 0, 0, 0, x, y, w, h, rx, colour, 1};
}

// The game's own colours: night, gold, ice, steel and leather ramps.
const Rgb kGoldDark{58, 34, 6}, kGold{204, 152, 32}, kGoldLight{255, 246, 176};
const Rgb kNight{36, 36, 72}, kNightDeep{20, 18, 42};
const Rgb kIce{60, 150, 232}, kIceLight{176, 214, 255}, kIceWhite{236, 250, 255};
const Rgb kSteelDark{26, 30, 46}, kSteel{128, 142, 168}, kSteelLight{232, 238, 248}, kFuller{96, 108, 136};
const Rgb kLeatherDark{30, 18, 10}, kLeather{122, 76, 40};

const std::vector<Shape>& Shapes() {
  // Each dark outline is larger than the part laid over it, and the difference is the visible rim:
  // the blade's half width is 17 below and 12 above, leaving 5 units.
  static const std::vector<Shape> shapes = [] {
    const P pommel = OnSword(-80, 0);
    return std::vector<Shape>{
        // The plate: dark edge, gold rim, night field.
        RoundRect(6, 6, 244, 244, 46, kGoldDark),
        RoundRect(12, 12, 232, 232, 40, kGold),
        RoundRect(20, 20, 216, 216, 34, kNightDeep),
        RoundRect(24, 24, 208, 208, 30, kNight),
        // The ice shot glowing behind the blade.
        Circle(94, 94, 62, kIce, 0.22),
        Circle(94, 94, 46, kIce, 0.38),
        Circle(94, 94, 32, kIceLight),
        Circle(88, 88, 16, kIceWhite),
        // Outlines first, so the parts' outlines join into one.
        SwordPart({{-22, -17}, {92, -17}, {121, 0}, {92, 17}, {-22, 17}}, kSteelDark),
        SwordPart(Box(-74, -12, -24, 12), kLeatherDark),
        SwordPart(Box(-37, -43, -15, 43), kGoldDark),
        Circle(pommel.x, pommel.y, 16, kGoldDark),
        // The blade, lit from the upper left, with its fuller.
        SwordPart({{-22, -12}, {92, -12}, {114, 0}, {-22, 0}}, kSteelLight),
        SwordPart({{-22, 0}, {114, 0}, {92, 12}, {-22, 12}}, kSteel),
        SwordPart({{-16, -2.5}, {78, -2.5}, {84, 0}, {78, 2.5}, {-16, 2.5}}, kFuller),
        // Grip, cross-guard and pommel.
        SwordPart(Box(-70, -8, -24, 8), kLeather),
        SwordPart(Box(-33, -39, -19, 39), kGold),
        SwordPart(Box(-33, -39, -28, 39), kGoldLight, 0.7),
        Circle(pommel.x, pommel.y, 11, kGold),
        Circle(pommel.x - 3, pommel.y - 3, 5, kGoldLight),
    };
  }();
  return shapes;
}

std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  // The two fixed decimals guarantee a point that stops the zero stripping, so 100.00 becomes 100
  // and not 1.
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Fill(const Shape& s) {
  // Exactly fits the hash, six digits and the terminator, provided each channel stays within 0 to
  // 255.
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%02x%02x%02x", s.colour.r, s.colour.g, s.colour.b);
  std::string out = " fill=\"" + std::string(colour) + "\"";
  if (s.opacity < 1) out += " fill-opacity=\"" + Number(s.opacity) + "\"";
  return out;
}

}  // namespace

const std::vector<int>& IconArt::Sizes() {
  static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256};
  return sizes;
}

// Returns size * size pixels row by row, alpha in the top byte, then red, green and blue, with
// colour not premultiplied. size must be positive.
std::vector<uint32_t> IconArt::Render(int size) {
  // Several samples a pixel, more where a pixel covers more of the shapes.
  const int n = size <= 64 ? 8 : 4;
  const double scale = kUnits / size;
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          // Samples sit at the centres of an n by n grid in the pixel. At size 16 the scale is 16
          // and n is 8, so the first sample is at 1 unit.
          const double px = (x + (i + 0.5) / n) * scale, py = (y + (j + 0.5) / n) * scale;
          double sr = 0, sg = 0, sb = 0, sa = 0;
          for (const Shape& s : Shapes()) {
            if (!s.Contains(px, py)) continue;
            const double o = s.opacity;
            // Source-over blending on premultiplied values; an opaque shape replaces everything
            // beneath it. Ice at 0.22 over night gives blue 232 * 0.22 + 72 * 0.78 = 107.2.
            sr = s.colour.r * o + sr * (1 - o);
            sg = s.colour.g * o + sg * (1 - o);
            sb = s.colour.b * o + sb * (1 - o);
            sa = o + sa * (1 - o);
          }
          r += sr, g += sg, b += sb, a += sa;
        }
      uint32_t pixel = 0;
      // Pixels that no shape touches stay fully transparent, which also avoids dividing by zero.
      if (a > 0) {
        auto channel = [&](double sum) {
          // Dividing by the summed alpha instead of the sample count keeps edge colours from
          // darkening. If 32 of 64 samples hit a red of 58, the result is 1856 / 32 = 58, and
          // coverage goes into alpha alone, as 128.
          return static_cast<uint32_t>(std::clamp(std::lround(sum / a), 0L, 255L));
        };
        const auto alpha = static_cast<uint32_t>(std::clamp(std::lround(a * 255 / (n * n)), 0L, 255L));
        pixel = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
      }
      pixels[static_cast<size_t>(y) * size + x] = pixel;
    }
  return pixels;
}

std::string IconArt::Svg() {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
  for (const Shape& s : Shapes()) {
    switch (s.kind) {
      case Shape::kRoundRect:
        out += "  <rect x=\"" + Number(s.x) + "\" y=\"" + Number(s.y) + "\" width=\"" + Number(s.w) +
               "\" height=\"" + Number(s.h) + "\" rx=\"" + Number(s.rx) + "\"" + Fill(s) + "/>\n";
        break;
      case Shape::kCircle:
        out += "  <circle cx=\"" + Number(s.cx) + "\" cy=\"" + Number(s.cy) + "\" r=\"" + Number(s.r) + "\"" +
               Fill(s) + "/>\n";
        break;
      case Shape::kPolygon: {
        std::string points;
        // Sword points were already turned by OnSword, so no transform attribute is needed.
        for (const P& p : s.points) points += (points.empty() ? "" : " ") + Number(p.x) + "," + Number(p.y);
        out += "  <polygon points=\"" + points + "\"" + Fill(s) + "/>\n";
        break;
      }
    }
  }
  return out + "</svg>\n";
}

}  // namespace varnel::artgen
