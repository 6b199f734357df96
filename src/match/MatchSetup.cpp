/*
 * Turns the player's choices into one match kind, and an optional seed into a definite one.
 */
#include "match/MatchSetup.h"

#include "cpu/Rng.h"

namespace varnel {

MatchMode ModeOf(bool watching, std::optional<bool> onlineHost, bool training, bool againstCpu) {
  if (watching) return MatchMode::Watch;
  // Set but false still means online, as the guest.
  if (onlineHost) return *onlineHost ? MatchMode::OnlineHost : MatchMode::OnlineGuest;
  if (training) return MatchMode::Training;
  return againstCpu ? MatchMode::VsCpu : MatchMode::Versus;
}

uint64_t SeedOrClock(const std::optional<uint64_t>& seed) {
  return seed ? *seed : ClockSeed();
}

}  // namespace varnel
