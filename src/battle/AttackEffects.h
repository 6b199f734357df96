#pragma once

#include <cstdint>

namespace varnel {

// One kind of slash. Player 1's kinds draw from its effect list, player 2's
// from the mirror, whose side-by-side patterns run the other way round: that
// is why the first patterns differ for the same picture. Player 1's kinds
// are 1, 2, 4, 6 and 10, player 2's 0, 3, 5, 7 and 11 (neutral, up, down,
// air, knife).
struct EffectKind {
  bool exists = false;
  bool mirrored = false;  // the mirrored effect list instead of the plain one
  int item = 0;
  int firstPattern = 0;
  double x = 0, y = 0;   // from the fighter's anchor
  bool wholeBox = true;  // the box covers the whole picture
  double boxX = 0;       // otherwise a band of boxWidth × boxHeight at boxX
  int boxWidth = 0, boxHeight = 0;
  int damageFactor = 0;
};

// The kind's record; a kind outside the table gives one that does not exist.
const EffectKind& EffectKindOf(uint8_t kind);

}  // namespace varnel
