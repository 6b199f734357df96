#include "StageArt.h"

#include <cmath>

#include "PictureBook.h"
#include "Rng.h"

namespace varnel::artgen {
namespace {

using R = ArtPalette::Ramp;

constexpr int kW = 640, kH = 480;
constexpr int kFloorY = 438;  // a standing fighter's feet end just above it

// Smooth value noise on a grid of cells, for ridges, clouds and stone grain.
class Noise {
 public:
  explicit Noise(uint32_t seed) {
    Rng rng(seed);
    for (double& v : table_) v = rng.Unit();
  }
  double At(double x) const {
    int i = static_cast<int>(std::floor(x));
    double f = x - i, s = f * f * (3 - 2 * f);
    return table_[i & 255] * (1 - s) + table_[(i + 1) & 255] * s;
  }
  double At(double x, double y) const {
    int j = static_cast<int>(std::floor(y));
    double f = y - j, s = f * f * (3 - 2 * f);
    return At(x + (j & 255) * 17.0) * (1 - s) + At(x + ((j + 1) & 255) * 17.0) * s;
  }

 private:
  double table_[256];
};

// Sets pixel (x, y) to a shade t in [0, 1] of a ramp, dithering between the
// two nearest entries so the bands of the gradient do not show.
void Dithered(Canvas& c, int x, int y, R ramp, double t) {
  const ArtPalette& pal = ArtPalette::Get();
  double s = std::clamp(t, 0.0, 1.0) * (pal.RampSize(ramp) - 1);
  int base = static_cast<int>(std::floor(s));
  c.Set(x, y, pal.Shade(ramp, base + (Canvas::Dither(x, y, s - base) ? 1 : 0)));
}

void Sky(Canvas& c) {
  // Pale and calm at the top (where the health bars and the black status
  // text go), warming toward the horizon.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < kW; ++x) {
      // The two ramps cross over in a dithered band, so no seam shows.
      double mix = std::clamp((y - 120) / 70.0, 0.0, 1.0);
      if (!Canvas::Dither(x, y, mix))
        Dithered(c, x, y, R::kSky, 0.94 - 0.3 * (std::min(y, 190) / 190.0));
      else
        Dithered(c, x, y, R::kWarm, 0.7 + 0.28 * ((y - 120) / 180.0));
    }
  // The low sun and its glow.
  for (int y = 150; y < 300; ++y)
    for (int x = 340; x < 560; ++x) {
      double d = std::hypot(x - 452.0, (y - 262.0) * 1.1);
      if (d < 22)
        c.Set(x, y, ArtPalette::Get().Shade(R::kWarm, 11));
      else if (d < 60)
        Dithered(c, x, y, R::kWarm, 0.98 - (d - 22) / 38 * 0.2);
    }
  // Long thin clouds, kept below the status area.
  Noise n(0xC10D);
  for (int y = 80; y < 230; ++y)
    for (int x = 0; x < kW; ++x) {
      double band = std::exp(-std::pow((y - 120 - 60 * n.At(x / 160.0)) / 9.0, 2));
      double v = n.At(x / 38.0, y / 7.0) * band;
      if (v > 0.42) Dithered(c, x, y, y < 150 ? R::kSky : R::kWarm, 1.0 - (v - 0.42));
    }
}

// A ridge line of far hills; lower layers are nearer and darker.
void Ridge(Canvas& c, uint32_t seed, int base, int height, double scale, R ramp, double shade) {
  Noise n(seed);
  for (int x = 0; x < kW; ++x) {
    double h = n.At(x / scale) * 0.7 + n.At(x / (scale / 3)) * 0.3;
    int top = base - static_cast<int>(h * height);
    for (int y = top; y < 360; ++y) Dithered(c, x, y, ramp, shade - 0.12 * (y - top) / 80.0);
  }
}

// A castle on the left hill, as a darker silhouette with lit windows.
void Castle(Canvas& c) {
  const ArtPalette& pal = ArtPalette::Get();
  const uint8_t wall = pal.Shade(R::kMountain, 2), lit = pal.Shade(R::kWarm, 10);
  struct Tower {
    int x, w, top;
  };
  const Tower towers[] = {{70, 22, 212}, {96, 50, 236}, {150, 18, 200}, {172, 40, 232}, {214, 16, 218}};
  for (const Tower& t : towers) {
    c.FillRect(t.x, t.top, t.w, 300 - t.top, wall);
    for (int i = 0; i < t.w; i += 6) c.FillRect(t.x + i, t.top - 4, 3, 4, wall);  // battlements
  }
  // Spires.
  for (int i = 0; i < 12; ++i) {
    c.FillRect(150 + 9 - i / 2, 188 + i, i + 1, 1, wall);
    c.FillRect(70 + 11 - i / 2, 200 + i, i + 1, 1, wall);
  }
  const Pt windows[] = {{78, 226}, {108, 250}, {124, 250}, {156, 214}, {182, 246}, {196, 246}, {218, 230}};
  for (Pt w : windows) c.FillRect(int(w.x), int(w.y), 2, 4, lit);
}

// The arena: a colonnade of worn stone behind the floor, with banners of the
// two sides, and a stone floor whose front edge is the fighters' foot line.
void Arena(Canvas& c) {
  const ArtPalette& pal = ArtPalette::Get();
  Noise grain(0x570E);
  // Back wall.
  for (int y = 346; y < kFloorY; ++y)
    for (int x = 0; x < kW; ++x) {
      double g = grain.At(x / 5.0, y / 3.0);
      bool joint = (y - 346) % 14 == 0 || (x + ((y - 346) / 14) * 17) % 34 == 0;
      Dithered(c, x, y, R::kStone, joint ? 0.28 : 0.42 + 0.12 * g - 0.1 * (y - 346) / 92.0);
    }
  // Coping along the top of the wall.
  for (int x = 0; x < kW; ++x) {
    c.Set(x, 344, pal.Shade(R::kStone, 11));
    c.Set(x, 345, pal.Shade(R::kStone, 8));
    c.Set(x, 346, pal.Shade(R::kStone, 3));
  }
  // Columns rising above the wall, two of them broken.
  const int columns[] = {30, 150, 270, 370, 490, 610};
  for (int i = 0; i < 6; ++i) {
    int cx = columns[i], top = (i == 2 || i == 5) ? 300 : 250;
    for (int y = top; y < kFloorY; ++y)
      for (int x = cx - 11; x <= cx + 11; ++x) {
        double t = 0.75 - std::fabs(x - cx + 4) / 16.0 * 0.5 - 0.1 * (y > 400);
        if (i == 2 || i == 5) {
          // A broken top: a jagged edge.
          if (y < top + 6 + static_cast<int>(grain.At(x / 2.0) * 10)) continue;
        }
        bool flute = (x - cx + 11) % 6 == 0;
        Dithered(c, x, y, R::kStone, flute ? t - 0.15 : t);
      }
    if (i != 2 && i != 5) {
      c.FillRect(cx - 14, top - 6, 29, 6, pal.Shade(R::kStone, 10));
      c.FillRect(cx - 14, top - 1, 29, 1, pal.Shade(R::kStone, 4));
    }
    c.FillRect(cx - 14, kFloorY - 8, 29, 8, pal.Shade(R::kStone, 7));
  }
  // Hanging banners between the columns: blue for the left, red for the right.
  const int banners[] = {90, 210, 430, 550};
  for (int i = 0; i < 4; ++i) {
    const R ramp = i < 2 ? R::kBlue : R::kRed;
    int bx = banners[i];
    for (int y = 350; y < 404; ++y)
      for (int x = bx - 14; x <= bx + 14; ++x) {
        int drop = 404 - std::abs(x - bx) / 2;
        if (y > drop) continue;
        double t = 0.55 + 0.25 * std::sin((x - bx) * 0.35) - 0.15 * (y - 350) / 54.0;
        Dithered(c, x, y, ramp, t);
      }
    c.FillRect(bx - 16, 349, 33, 2, pal.Shade(R::kGold, 6));
    for (int y = 364; y < 384; ++y)
      for (int x = bx - 5; x <= bx + 5; ++x)
        if (std::abs(x - bx) + std::abs(y - 374) <= 7) c.Set(x, y, pal.Shade(R::kGold, 8 + (x < bx ? 2 : 0)));
  }
  // The floor: big flagstones, lit along the front edge.
  for (int y = kFloorY; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      double depth = (y - kFloorY) / 42.0;
      int row = y < 452 ? 0 : y < 466 ? 1 : 2;
      int width = 64 + row * 14;
      int offset = row * 29;
      bool joint = (x + offset) % width == 0 || y == 452 || y == 466;
      double g = grain.At(x / 4.0, y / 2.0);
      double t = 0.66 - 0.22 * depth + 0.08 * g;
      if (joint) t = 0.3;
      Dithered(c, x, y, R::kSand, t);
    }
  for (int x = 0; x < kW; ++x) c.Set(x, kFloorY, pal.Shade(R::kSand, 11));
  for (int x = 0; x < kW; ++x) c.Set(x, kFloorY + 1, pal.Shade(R::kSand, 9));
}

}  // namespace

void StageArt::Paint(Picture& picture) {
  Canvas& c = picture.canvas;
  Sky(c);
  Ridge(c, 0xA1, 270, 70, 140, R::kMountain, 0.62);
  Castle(c);
  Ridge(c, 0xB2, 318, 46, 90, R::kMountain, 0.42);
  Ridge(c, 0xC3, 350, 30, 60, R::kGreen, 0.3);
  Arena(c);
}

}  // namespace varnel::artgen
