#include "EffectArt.h"

#include <cmath>
#include <string>

#include "PictureBook.h"
#include "Rng.h"

namespace varnel::artgen {
namespace {

using R = ArtPalette::Ramp;
constexpr double kPi = 3.14159265358979;

// A sword trail: the band between an outer elliptic arc and an inner one,
// thickest in the middle of the swing. The outer (leading) edge is the
// brightest; toward the inner edge and toward the tail end it thins out
// into dithered specks, so the slash reads as motion over any background.
struct Trail {
  Pt centre;
  double rx, ry;     // outer radius in x and y
  double from, to;   // swing from angle to angle (degrees, screen y down)
  double thickness;  // greatest depth of the band, as a share of the radius
  R ramp;
  double fade = 1.0;  // 1 fresh, lower: an afterimage
};

void PaintTrail(Canvas& c, const Trail& t) {
  const ArtPalette& pal = ArtPalette::Get();
  const int n = pal.RampSize(t.ramp);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      double dx = (x + 0.5 - t.centre.x) / t.rx, dy = (y + 0.5 - t.centre.y) / t.ry;
      double r = std::hypot(dx, dy);
      double a = std::atan2(dy, dx) * 180 / kPi;
      double s = (a - t.from) / (t.to - t.from);
      if (s < 0 || s > 1) {
        a += a < 0 ? 360 : -360;
        s = (a - t.from) / (t.to - t.from);
        if (s < 0 || s > 1) continue;
      }
      // s runs from the tail (0) to the head of the swing (1).
      double depth = t.thickness * std::pow(std::sin(kPi * std::pow(s, 0.8)), 0.7);
      double inner = 1.0 - depth;
      if (r > 1.0 || r < inner || depth <= 0) continue;
      double d = (1.0 - r) / depth;  // 0 at the leading edge, 1 at the inner edge
      double strength = (1.0 - d) * (0.35 + 0.65 * s) * t.fade;
      if (!Canvas::Dither(x, y, std::min(1.0, strength * 1.8 + 0.08))) continue;
      int shade = static_cast<int>(std::lround((n - 1) * std::min(1.0, 0.25 + strength)));
      c.Set(x, y, d < 0.12 && s > 0.3 ? pal.NearWhite() : pal.Shade(t.ramp, shade));
    }
}

// A four-pointed glint.
void Glint(Canvas& c, Pt p, int arm, R ramp) {
  const ArtPalette& pal = ArtPalette::Get();
  for (int i = -arm; i <= arm; ++i) {
    int shade = pal.RampSize(ramp) - 1 - std::abs(i) * 2;
    c.Set(static_cast<int>(p.x) + i, static_cast<int>(p.y), pal.Shade(ramp, shade));
    c.Set(static_cast<int>(p.x), static_cast<int>(p.y) + i, pal.Shade(ramp, shade));
  }
  c.Set(static_cast<int>(p.x), static_cast<int>(p.y), pal.NearWhite());
}

// ND, the neutral slash: a rising cut in front of the fighter, widest where
// its hit box lies (the far 85 pixels of the pattern).
void PaintNeutral(Canvas& c, int k) {
  if (k == 1) {
    PaintTrail(c, {{38, 78}, 126, 86, 62, -48, 0.32, R::kIce});
    Glint(c, {150, 40}, 5, R::kIce);
  } else {
    PaintTrail(c, {{38, 82}, 128, 84, 40, -70, 0.22, R::kIce, 0.7});
    Glint(c, {132, 16}, 4, R::kIce);
  }
}

// NS, the heavy downward slash: a cut falling from high in front to the
// ground, hot gold.
void PaintDown(Canvas& c, int k) {
  if (k == 1) {
    PaintTrail(c, {{22, 70}, 140, 96, -62, 54, 0.34, R::kFire});
    Glint(c, {148, 134}, 5, R::kFire);
  } else {
    PaintTrail(c, {{22, 64}, 142, 98, -30, 74, 0.24, R::kFire, 0.7});
    Glint(c, {120, 158}, 4, R::kFire);
  }
}

// NU, the upward slash: an arc sweeping over the fighter's head.
void PaintUp(Canvas& c) {
  PaintTrail(c, {{96, 118}, 98, 108, 204, 338, 0.26, R::kHoly});
  Glint(c, {186, 64}, 5, R::kHoly);
}

// JS, the dive's impact under the blade: a burst splashing to both sides.
void PaintDive(Canvas& c) {
  PaintTrail(c, {{24, 34}, 22, 30, 195, 270, 0.45, R::kHoly});
  PaintTrail(c, {{24, 34}, 22, 30, 345, 270, 0.45, R::kHoly});
  Glint(c, {24, 26}, 4, R::kHoly);
  Rng rng(0x15);
  const ArtPalette& pal = ArtPalette::Get();
  // Each draw in its own statement: the order of a call's arguments is the
  // compiler's choice, and the art must not depend on it. This is the order
  // the committed pictures were made in.
  for (int i = 0; i < 14; ++i) {
    const int shade = 8 + rng.Below(4);
    const int y = 14 + rng.Below(16);
    const int x = 4 + rng.Below(40);
    c.Set(x, y, pal.Shade(R::kGold, shade));
  }
}

// AS, the knife's stab: a sharp glint with a short thrust streak.
void PaintStab(Canvas& c) {
  const ArtPalette& pal = ArtPalette::Get();
  for (int x = 0; x < 14; ++x)
    for (int y = 13; y <= 15; ++y)
      if (Canvas::Dither(x, y, x / 14.0 + (y == 14 ? 0.3 : 0))) c.Set(x, y, pal.Shade(R::kPurple, 6 + x / 3));
  Glint(c, {14, 14}, 8, R::kPurple);
  Glint(c, {14, 14}, 4, R::kHoly);
  c.Line({9, 9}, {19, 19}, pal.Shade(R::kPurple, 9));
  c.Line({19, 9}, {9, 19}, pal.Shade(R::kPurple, 9));
  c.Set(14, 14, pal.NearWhite());
}

// MS, the magic shots flying right, one per magic weapon.
void PaintShot(Canvas& c, int k) {
  const ArtPalette& pal = ArtPalette::Get();
  Rng rng(0x3A0 + k);
  const R ramp = k == 0 ? R::kHoly : k == 1 ? R::kIce : R::kFire;
  const int n = pal.RampSize(ramp);
  // The tail: a streak thinning toward the caster.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 74; ++x) {
      double half = 1.5 + 8.5 * x / 74.0;
      double dy = std::fabs(y + 0.5 - 12);
      if (dy > half) continue;
      double s = (x / 74.0) * (1 - dy / half * 0.7);
      if (k == 2) s *= 0.8 + 0.3 * std::sin(x * 0.45 + y * 0.9);  // flames flicker
      if (!Canvas::Dither(x, y, s * 1.3)) continue;
      c.Set(x, y, pal.Shade(ramp, static_cast<int>(std::lround((n - 1) * std::min(1.0, 0.2 + s)))));
    }
  Mask core(c.Width(), c.Height());
  if (k == 1) {
    // Garm's ice: a spearhead of crystal.
    core.Polygon({{56, 12}, {68, 4}, {86, 12}, {68, 20}});
    c.Part(core, ramp, 8);
    c.Line({60, 12}, {84, 12}, pal.NearWhite());
    for (int i = 0; i < 6; ++i) {  // drawn in a fixed order, as in PaintDive
      const int arm = 1 + rng.Below(2);
      const double x = 10.0 + rng.Below(50);
      const double y = 4.0 + rng.Below(16);
      Glint(c, {x, y}, arm, ramp);
    }
  } else {
    core.Circle({74, 12}, 10);
    c.Part(core, ramp, k == 0 ? 7 : 8);
    Mask hot(c.Width(), c.Height());
    hot.Circle({77, 11}, 5);
    c.Shaded(hot, ramp, n - 2, 1, 1);
    c.Set(78, 10, pal.NearWhite());
    if (k == 0) Glint(c, {74, 12}, 11, R::kHoly);
    for (int i = 0; i < 8; ++i) {  // drawn in a fixed order, as in PaintDive
      const int shade = 8 + rng.Below(4);
      const int y = 3 + rng.Below(18);
      const int x = 8 + rng.Below(56);
      c.Set(x, y, pal.Shade(k == 0 ? R::kGold : R::kFire, shade));
    }
  }
}

}  // namespace

void EffectArt::Paint(Picture& picture) {
  const std::string name = picture.entry.name;
  PictureBook::PaintPatterns(picture, [&](Canvas& c, int k) {
    if (name == "ND")
      PaintNeutral(c, k);
    else if (name == "NS")
      PaintDown(c, k);
    else if (name == "NU")
      PaintUp(c);
    else if (name == "JS")
      PaintDive(c);
    else if (name == "AS")
      PaintStab(c);
    else if (name == "MS")
      PaintShot(c, k);
  });
}

}  // namespace varnel::artgen
