#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "replay/BoutReplay.h"

namespace varnel::replay {

// The first mark at which the game playing a replay reached another state
// than the game that recorded it.
struct ReplayDifference {
  uint32_t tick = 0;
  uint64_t expected = 0;  // the replay's mark
  uint64_t actual = 0;    // this game's hash
  bool rulesDiffer = false;

  friend bool operator==(const ReplayDifference&, const ReplayDifference&) = default;
};

// Compares a state hash with the replay's mark of that tick; ticks without
// a mark always pass. rulesHash is the rules of the game now playing.
std::optional<ReplayDifference> CheckMark(const BoutReplay& replay, uint64_t rulesHash, uint32_t tick,
                                          uint64_t hash);

// One line for the player: the tick, and whether the replay comes from
// other rules (another version of the game) or from these (then the file
// was altered, or the game has a fault worth reporting).
std::string DescribeDifference(const ReplayDifference& difference);

}  // namespace varnel::replay
