#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"

namespace varnel::artgen {

// The one 256-colour palette every picture shares. The sixteen system
// colours sit at their fixed entries so the 8-bit full-screen mode shows the
// pictures unchanged; the rest are shade ramps (dark to light) that the art
// is painted with, plus the special transparent keys. Content never uses the
// system entries, so no transparent key can eat a visible pixel.
class ArtPalette {
 public:
  // Named shade ramps; each runs from its darkest to its lightest entry.
  enum Ramp {
    kSkin,
    kHair,
    kSteel,
    kGold,
    kRed,
    kBlue,
    kLeather,
    kIce,
    kFire,
    kHoly,
    kPurple,
    kGreen,
    kSky,
    kWarm,
    kStone,
    kSand,
    kMountain,
    kGrey,
    kTeal,
    kNight,
    kRampCount
  };

  static const ArtPalette& Get();

  const Palette& Colors() const { return colors_; }
  // Entry of shade s (0 darkest) of a ramp; s is clamped to the ramp.
  uint8_t Shade(Ramp ramp, int s) const;
  int RampSize(Ramp ramp) const { return static_cast<int>(ramps_[ramp].size()); }
  // Shade at t in [0, 1] along the ramp.
  uint8_t At(Ramp ramp, double t) const;
  // The content entry closest to a colour (system and key entries excluded).
  uint8_t Nearest(int r, int g, int b) const;
  // The entry holding exactly this colour; aborts when there is none.
  uint8_t Exact(Color c) const;

  // Entries used as transparent backgrounds.
  uint8_t KeyBlack() const { return 0; }
  uint8_t KeyGreen() const { return 2; }
  uint8_t KeyWhite() const { return 255; }
  uint8_t KeyYellow() const { return keyYellow_; }
  uint8_t KeyGrey() const { return keyGrey_; }
  // Shown black and ink: near-black entries that are never a key.
  uint8_t Ink() const { return ink_; }
  uint8_t NearBlack() const { return nearBlack_; }
  uint8_t NearWhite() const { return nearWhite_; }

 private:
  ArtPalette();

  Palette colors_{};
  std::vector<std::vector<uint8_t>> ramps_;
  std::vector<uint8_t> content_;
  uint8_t keyYellow_ = 0, keyGrey_ = 0, ink_ = 0, nearBlack_ = 0, nearWhite_ = 0;
};

}  // namespace varnel::artgen
