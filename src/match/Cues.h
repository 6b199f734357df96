#pragma once

#include "battle/Battle.h"

namespace varnel {

// The wave list's cues by name, in the order the assets load them.
enum class Cue : int { Ok = 0, MagicHit = 1, Hit = 2, Start = 3 };

// The cue a bout's event starts.
inline Cue CueOf(BattleCue cue) {
  return cue == BattleCue::MagicHit ? Cue::MagicHit : Cue::Hit;
}

}  // namespace varnel
