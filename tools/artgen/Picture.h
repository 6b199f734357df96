#pragma once

#include <string>

#include "Canvas.h"
#include "assets/Catalogue.h"

namespace varnel::artgen {

// One generated picture with its place in the catalogue.
struct Picture {
  std::string list;  // SystemList, WeaponList, BodyList or EffectList
  int index = 0;
  assets::PictureEntry entry{};
  Canvas canvas{1, 1, 0};

  int PatternWidth() const { return entry.patternWidth > 0 ? entry.patternWidth : entry.width; }
  int PatternHeight() const { return entry.patternHeight > 0 ? entry.patternHeight : entry.height; }
  int Columns() const { return (entry.width + entry.skipWidth) / (PatternWidth() + entry.skipWidth); }
  // Top-left corner of pattern k in the picture.
  int PatternX(int k) const { return (k % Columns()) * (PatternWidth() + entry.skipWidth); }
  int PatternY(int k) const { return (k / Columns()) * (PatternHeight() + entry.skipHeight); }
  uint8_t Key() const;
};

}  // namespace varnel::artgen
