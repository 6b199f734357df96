#include "match/MatchSetup.h"

#include "cpu/Rng.h"

namespace varnel {

uint64_t SeedOrClock(const std::optional<uint64_t>& seed) {
  return seed ? *seed : ClockSeed();
}

}  // namespace varnel
