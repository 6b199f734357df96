#include "WeaponArt.h"

#include <cmath>
#include <functional>
#include <string>

#include "PictureBook.h"
#include "Rng.h"

namespace varnel::artgen {
namespace {

using R = ArtPalette::Ramp;
constexpr double kPi = 3.14159265358979;

// Every portrait shows its weapon on the same diagonal, hilt at the lower
// left and point at the upper right, over a soft disc of the weapon's own
// colour: the silhouette and colour tell the eight apart at a glance.
const Pt kHilt{38, 112}, kTip{126, 24};

Pt Along(double s, double side) {
  Pt u = kTip - kHilt;
  double len = std::hypot(u.x, u.y);
  u = u * (1 / len);
  Pt n{-u.y, u.x};
  return kHilt + u * (s * len) + n * side;
}

void Backdrop(Canvas& c, R ramp, int shade) {
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      double d = std::hypot(x - 75.0, y - 75.0) / 70.0;
      if (d > 1) continue;
      double t = (1 - d) * 1.2;
      if (Canvas::Dither(x, y, t)) c.Set(x, y, ArtPalette::Get().Shade(ramp, shade + (d < 0.45 ? 1 : 0)));
    }
}

// A blade from s0 to the tip, its half-width given along it (0 .. 1).
void Blade(Canvas& c, double s0, const std::function<double(double)>& halfWidth, R ramp, int base,
           const std::function<double(double)>& bend = nullptr) {
  Mask m(c.Width(), c.Height());
  std::vector<Pt> left, right;
  for (int i = 0; i <= 40; ++i) {
    double s = s0 + (1.0 - s0) * i / 40.0;
    double b = bend ? bend(s) : 0;
    left.push_back(Along(s, b + halfWidth(s)));
    right.push_back(Along(s, b - halfWidth(s)));
  }
  std::vector<Pt> outline = left;
  outline.insert(outline.end(), right.rbegin(), right.rend());
  m.Polygon(outline);
  c.Part(m, ramp, base);
  // The edge catches the light.
  const ArtPalette& pal = ArtPalette::Get();
  for (int i = 1; i < 40; ++i) {
    double s = s0 + (1.0 - s0) * i / 40.0;
    Pt p = Along(s, (bend ? bend(s) : 0) + halfWidth(s) * 0.55);
    c.Set(int(p.x), int(p.y), pal.Shade(ramp, pal.RampSize(ramp) - 1));
  }
}

void Guard(Canvas& c, double s, double half, double thick, R ramp, int base) {
  Mask m(c.Width(), c.Height());
  m.Capsule(Along(s, half), Along(s, -half), thick, thick);
  c.Part(m, ramp, base);
}

void Grip(Canvas& c, double s0, double s1, double r, R ramp, int base, R pommelRamp, int pommelBase,
          double pommelR) {
  Mask m(c.Width(), c.Height());
  m.Capsule(Along(s0, 0), Along(s1, 0), r, r);
  c.Part(m, ramp, base);
  const ArtPalette& pal = ArtPalette::Get();
  // Wrapping of the grip.
  for (double s = s0 + 0.02; s < s1; s += 0.03) {
    Pt a = Along(s, r), b = Along(s + 0.015, -r);
    c.Line(a, b, pal.Shade(ramp, 1));
  }
  Mask p(c.Width(), c.Height());
  p.Circle(Along(s0 - 0.02, 0), pommelR);
  c.Part(p, pommelRamp, pommelBase);
}

void Sparkles(Canvas& c, uint32_t seed, int count, R ramp) {
  Rng rng(seed);
  const ArtPalette& pal = ArtPalette::Get();
  for (int i = 0; i < count; ++i) {
    int x = 12 + rng.Below(126), y = 12 + rng.Below(126), arm = 1 + rng.Below(3);
    for (int k = -arm; k <= arm; ++k) {
      c.Set(x + k, y, pal.Shade(ramp, pal.RampSize(ramp) - 1 - std::abs(k) * 2));
      c.Set(x, y + k, pal.Shade(ramp, pal.RampSize(ramp) - 1 - std::abs(k) * 2));
    }
  }
}

auto Taper(double base, double point) {
  return [=](double s) { return s > 0.88 ? base * (1 - s) / 0.12 + point : base; };
}

// Durandal: the knight's straight longsword, gold cross and a ruby pommel.
void Durandal(Canvas& c) {
  Backdrop(c, R::kBlue, 3);
  Blade(c, 0.2, Taper(4.5, 0.3), R::kSteel, 9);
  Guard(c, 0.2, 15, 2.6, R::kGold, 8);
  Grip(c, 0.04, 0.19, 3, R::kLeather, 4, R::kRed, 7, 5);
  Mask gem(c.Width(), c.Height());
  gem.Circle(Along(0.2, 0), 2.5);
  c.Part(gem, R::kRed, 8);
}

// Zweihander: a huge two-hander, broad blade, long grip, a wide cross and
// the parrying lugs above the ricasso.
void Zweihander(Canvas& c) {
  Backdrop(c, R::kStone, 4);
  Blade(
      c, 0.28, [](double s) { return s > 0.9    ? 7.0 * (1 - s) / 0.1 + 0.3
                                     : s < 0.38 ? 3.5
                                                : 7.0; }, R::kSteel,
      8);
  Guard(c, 0.36, 9, 2.2, R::kSteel, 6);
  Guard(c, 0.27, 19, 3.0, R::kSteel, 7);
  Grip(c, -0.02, 0.26, 3.6, R::kRed, 4, R::kSteel, 8, 5.5);
}

// Ama-no-Murakumo: the ancient straight sword of the clouds, a bronze ring
// guard, drifting clouds around it.
void Murakumo(Canvas& c) {
  Backdrop(c, R::kTeal, 2);
  Rng rng(0x3C);
  for (int i = 0; i < 6; ++i) {
    Mask cloud(c.Width(), c.Height());
    double x = 20 + rng.Below(110), y = 20 + rng.Below(110);
    cloud.Ellipse({x, y}, 12, 5);
    cloud.Ellipse({x + 8, y - 3}, 8, 5);
    cloud.Ellipse({x - 8, y + 1}, 7, 4);
    c.Part(cloud, R::kTeal, 6);
  }
  Blade(
      c, 0.22, [](double s) { return s > 0.8 ? 4.5 * (1 - s) / 0.2 + 0.4 : 4.5 - s * 1.2; }, R::kSteel, 10);
  Mask ring(c.Width(), c.Height());
  ring.Circle(Along(0.21, 0), 8);
  Mask hole(c.Width(), c.Height());
  hole.Circle(Along(0.21, 0), 3.5);
  ring.Subtract(hole);
  c.Part(ring, R::kGold, 5);
  Grip(c, 0.04, 0.19, 3, R::kTeal, 3, R::kGold, 5, 4);
}

// Flugel: a sword whose guard is a pair of white wings.
void Flugel(Canvas& c) {
  Backdrop(c, R::kSky, 5);
  for (int side = -1; side <= 1; side += 2)
    for (int f = 0; f < 5; ++f) {
      Mask feather(c.Width(), c.Height());
      Pt root = Along(0.22, side * (4 + f * 3.5));
      Pt end = Along(0.1 + f * 0.03, side * (18 + f * 5)) + Pt{0, -8.0 - f * 2};
      feather.Capsule(root, end, 3.5, 1.5);
      c.Part(feather, R::kGrey, 14 - f);
    }
  Blade(c, 0.24, Taper(4.0, 0.3), R::kSteel, 10);
  Guard(c, 0.23, 6, 2.2, R::kGold, 9);
  Grip(c, 0.05, 0.21, 2.8, R::kBlue, 6, R::kGold, 9, 4);
}

// Excalibur: the holy sword, gold and white, in a halo of light.
void Excalibur(Canvas& c) {
  Backdrop(c, R::kHoly, 3);
  const ArtPalette& pal = ArtPalette::Get();
  for (int i = 0; i < 16; ++i) {
    double a = i * kPi / 8;
    Pt from = Pt{75, 75} + Pt{std::cos(a), std::sin(a)} * 30,
       to = Pt{75, 75} + Pt{std::cos(a), std::sin(a)} * 66;
    c.Line(from, to, pal.Shade(R::kHoly, i % 2 ? 6 : 8));
  }
  Blade(c, 0.2, Taper(5.0, 0.4), R::kHoly, 7);
  Guard(c, 0.2, 17, 3.0, R::kGold, 9);
  Grip(c, 0.04, 0.19, 3, R::kBlue, 6, R::kGold, 9, 5);
  Mask gem(c.Width(), c.Height());
  gem.Circle(Along(0.2, 0), 3);
  c.Part(gem, R::kBlue, 9);
  Sparkles(c, 0xE7, 7, R::kHoly);
}

// Garm: the hound's fang of ice, a jagged crystal blade with frost.
void Garm(Canvas& c) {
  Backdrop(c, R::kIce, 2);
  Blade(
      c, 0.2,
      [](double s) {
        return 3.5 + 3.0 * std::fabs(std::sin(s * 22)) * (1 - s) + (s > 0.9 ? -30 * (s - 0.9) : 0);
      },
      R::kIce, 8);
  // Fangs curving from the guard.
  for (int side = -1; side <= 1; side += 2) {
    Mask fang(c.Width(), c.Height());
    fang.Capsule(Along(0.2, side * 4), Along(0.29, side * 15), 3.5, 0.8);
    c.Part(fang, R::kGrey, 14);
  }
  Guard(c, 0.19, 9, 3.0, R::kIce, 4);
  Grip(c, 0.04, 0.18, 3, R::kNight, 4, R::kIce, 9, 4.5);
  Sparkles(c, 0x6A, 9, R::kIce);
}

// Laevatein: the fire sword, a wavy blade in a ring of flames.
void Laevatein(Canvas& c) {
  Backdrop(c, R::kRed, 3);
  Rng rng(0x1AE);
  const ArtPalette& pal = ArtPalette::Get();
  for (int i = 0; i < 90; ++i) {
    double s = 0.25 + 0.7 * rng.Unit(), side = (rng.Unit() - 0.5) * 22;
    Pt p = Along(s, side);
    int h = 3 + rng.Below(8);
    for (int k = 0; k < h; ++k) c.Set(int(p.x), int(p.y) - k, pal.Shade(R::kFire, 4 + k));
  }
  Blade(c, 0.2, Taper(5.0, 0.4), R::kFire, 8, [](double s) { return 2.5 * std::sin(s * 28); });
  Guard(c, 0.2, 14, 3.2, R::kGold, 6);
  Grip(c, 0.04, 0.19, 3, R::kNight, 3, R::kFire, 9, 5);
}

// The assassin's dagger: short, curved, dark, with a venom-green gem.
void Assassin(Canvas& c) {
  Backdrop(c, R::kPurple, 2);
  Blade(
      c, 0.42, [](double s) { return s > 0.85 ? 6.0 * (1 - s) / 0.15 + 0.3 : 6.0; }, R::kSteel, 6,
      [](double s) { return -9 * std::pow((s - 0.42) / 0.58, 2); });
  Guard(c, 0.42, 10, 2.6, R::kPurple, 6);
  Grip(c, 0.24, 0.41, 3.2, R::kNight, 5, R::kPurple, 8, 4.5);
  Mask gem(c.Width(), c.Height());
  gem.Circle(Along(0.42, 0), 2.5);
  c.Part(gem, R::kGreen, 8);
}

}  // namespace

void WeaponArt::Paint(Picture& picture) {
  const std::string name = picture.entry.name;
  PictureBook::PaintPatterns(picture, [&](Canvas& c, int) {
    if (name == "Sword1")
      Durandal(c);
    else if (name == "Swod2")
      Zweihander(c);
    else if (name == "Sword3")
      Murakumo(c);
    else if (name == "Sword4")
      Flugel(c);
    else if (name == "Magic0")
      Excalibur(c);
    else if (name == "Magic1")
      Garm(c);
    else if (name == "Magic2")
      Laevatein(c);
    else if (name == "Asasin")
      Assassin(c);
  });
}

}  // namespace varnel::artgen
