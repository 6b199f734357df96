/*
 * Builds the shared 256-colour palette on the first Get and answers lookups from ramps and colours
 * to entry numbers. The constructor puts the system colours at both ends, then fills entries 8 to
 * 247 in sequence: keys and inks first, then the ramps. Entry numbers follow from that sequence,
 * so adding, resizing or moving anything shifts the entries after it. The lookups only read what
 * the constructor stored.
 */
#include "ArtPalette.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace varnel::artgen {
namespace {

// A count of 0 takes all entries left below 248, so only the last row may use it. The other ramps
// add up to 226, which leaves night 9.
struct RampSpec {
  int count;
  Color dark, mid, light;
};

// Dark, middle and light keys of each ramp, in the order of ArtPalette::Ramp.
const RampSpec kRampSpecs[] = {
    {12, {58, 28, 24}, {206, 146, 108}, {255, 230, 204}},   // skin
    {10, {26, 12, 10}, {112, 52, 30}, {214, 146, 84}},      // hair
    {14, {26, 30, 46}, {128, 142, 168}, {246, 250, 255}},   // steel
    {12, {58, 34, 6}, {204, 152, 32}, {255, 246, 176}},     // gold
    {12, {40, 6, 12}, {176, 32, 42}, {255, 160, 146}},      // red
    {12, {10, 14, 46}, {40, 82, 176}, {176, 214, 255}},     // blue
    {10, {30, 18, 10}, {122, 76, 40}, {222, 172, 112}},     // leather
    {12, {10, 30, 62}, {60, 150, 232}, {226, 250, 255}},    // ice
    {12, {62, 6, 2}, {232, 82, 12}, {255, 236, 128}},       // fire
    {10, {92, 72, 32}, {242, 212, 124}, {255, 255, 238}},   // holy
    {12, {26, 10, 42}, {124, 52, 172}, {232, 184, 255}},    // purple
    {10, {10, 30, 12}, {62, 132, 52}, {194, 242, 152}},     // green
    {14, {62, 92, 152}, {152, 186, 226}, {236, 242, 250}},  // sky
    {12, {122, 62, 62}, {232, 152, 112}, {255, 236, 202}},  // warm
    {14, {22, 22, 28}, {112, 106, 112}, {218, 212, 202}},   // stone
    {12, {42, 30, 20}, {152, 122, 86}, {236, 216, 178}},    // sand
    {12, {30, 30, 62}, {96, 96, 142}, {182, 182, 212}},     // mountain
    {16, {20, 20, 22}, {126, 126, 130}, {236, 236, 236}},   // grey
    {8, {6, 36, 42}, {30, 142, 140}, {172, 242, 232}},      // teal
    {0, {14, 12, 30}, {36, 36, 72}, {70, 74, 120}},         // night: fills what is left
};

// The channels are widened to int, so a falling one works too: 200 to 100 at 0.25 gives 175.
Color Mix(Color a, Color b, double t) {
  auto lerp = [t](int x, int y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return Color{lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

}  // namespace

const ArtPalette& ArtPalette::Get() {
  static const ArtPalette palette;
  return palette;
}

ArtPalette::ArtPalette() {
  const Color fixed[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                           {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                           {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                           {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  // The header's fixed keys depend on this split: green is entry 2 and white entry 255.
  for (int i = 0; i < 8; ++i) colors_[i] = fixed[i];
  for (int i = 0; i < 8; ++i) colors_[248 + i] = fixed[8 + i];
  std::set<uint32_t> used;
  for (int i = 0; i < 8; ++i) used.insert(fixed[i].ToXrgb()), used.insert(fixed[8 + i].ToXrgb());

  int next = 8;
  // A colour already taken is nudged until it is free: every entry must be
  // distinct, or the colour table built at start-up would drop one.
  auto add = [&](Color c) {
    while (used.count(c.ToXrgb())) c.b = static_cast<uint8_t>(c.b < 255 ? c.b + 1 : c.b - 7);
    used.insert(c.ToXrgb());
    colors_[next] = c;
    return static_cast<uint8_t>(next++);
  };
  // The two keys stay out of content_, so Nearest can never return a transparent entry.
  keyYellow_ = add({255, 255, 56});
  keyGrey_ = add({96, 96, 96});
  nearBlack_ = add({12, 10, 16});
  ink_ = add({26, 20, 34});
  nearWhite_ = add({250, 250, 244});
  content_ = {nearBlack_, ink_, nearWhite_};

  ramps_.resize(kRampCount);
  for (int r = 0; r < kRampCount; ++r) {
    const RampSpec& spec = kRampSpecs[r];
    int count = spec.count > 0 ? spec.count : 248 - next;
    for (int i = 0; i < count; ++i) {
      // The dark key is at t = 0, the middle at 0.5 and the light at 1. In a 12-entry ramp, i = 3
      // gives t = 0.27, about 55 % of the way from dark to middle. A single entry would take the
      // middle key and avoid dividing by zero.
      double t = count == 1 ? 0.5 : static_cast<double>(i) / (count - 1);
      Color c = t < 0.5 ? Mix(spec.dark, spec.mid, t * 2) : Mix(spec.mid, spec.light, t * 2 - 1);
      uint8_t index = add(c);
      ramps_[r].push_back(index);
      content_.push_back(index);
    }
  }
  // The 240 are 5 keys and inks plus 235 shades. Night absorbs smaller ramps, so this catches
  // counts that overrun the space.
  if (next != 248) {
    std::fprintf(stderr, "artgen: palette has %d content entries, expected 240\n", next - 8);
    std::abort();
  }
}

uint8_t ArtPalette::Shade(Ramp ramp, int s) const {
  const auto& entries = ramps_[ramp];
  if (s < 0) s = 0;
  if (s >= static_cast<int>(entries.size())) s = static_cast<int>(entries.size()) - 1;
  return entries[s];
}

// Rounds to the nearest shade: 0.5 in a 12-entry ramp is 5.5, so shade 6. A t outside the range
// ends at the first or last shade through Shade's clamp.
uint8_t ArtPalette::At(Ramp ramp, double t) const {
  int n = RampSize(ramp);
  return Shade(ramp, static_cast<int>(std::lround(t * (n - 1))));
}

uint8_t ArtPalette::Nearest(int r, int g, int b) const {
  uint8_t best = content_[0];
  long bestDistance = -1;
  for (uint8_t index : content_) {
    const Color& c = colors_[index];
    long dr = c.r - r, dg = c.g - g, db = c.b - b;
    // Weighted like the eye: green counts most, blue least.
    long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    // The strict comparison lets the earlier entry win a tie. A difference of 10 costs 400 in
    // green but 200 in blue.
    if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = index;
  }
  return best;
}

uint8_t ArtPalette::Exact(Color c) const {
  // Searches all 256 entries, keys and system colours included, unlike Nearest.
  for (int i = 0; i < 256; ++i)
    if (colors_[i] == c) return static_cast<uint8_t>(i);
  std::fprintf(stderr, "artgen: colour %02x%02x%02x is not in the palette\n", c.r, c.g, c.b);
  std::abort();
}

}  // namespace varnel::artgen
