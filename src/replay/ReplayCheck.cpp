/*
 * Compares a running game with a replay's marks and puts a mismatch into words. CheckMark works on
 * a single tick and keeps no state, so the caller must go through the ticks in order for its first
 * result to be the first difference.
 */
#include "replay/ReplayCheck.h"

#include <cstdio>

namespace varnel::replay {

std::optional<ReplayDifference> CheckMark(const BoutReplay& replay, uint64_t rulesHash, uint32_t tick,
                                          uint64_t hash) {
  std::optional<uint64_t> mark = replay.MarkAt(tick);
  if (!mark || *mark == hash) return std::nullopt;
  return ReplayDifference{tick, *mark, hash, replay.header.rulesHash != rulesHash};
}

std::string DescribeDifference(const ReplayDifference& d) {
  char hashes[80];
  std::snprintf(hashes, sizeof hashes, " (replay %016llx, game %016llx)",
                static_cast<unsigned long long>(d.expected), static_cast<unsigned long long>(d.actual));
  std::string line = "the replay differs from this game at tick " + std::to_string(d.tick) + hashes;
  if (d.tick > 0) {
    // This is the mark just before d.tick: a difference at 150 gives 120, and one at 120 gives 60.
    // It counts as matched only because earlier marks were compared first.
    uint32_t before = d.tick % kMarkInterval ? d.tick - d.tick % kMarkInterval : d.tick - kMarkInterval;
    line += ", after tick " + std::to_string(before) + " still matched";
  }
  line += ": ";
  if (d.rulesDiffer) return line + "it was recorded by another version of the game, whose rules differ";
  return line +
         "it was recorded under the same rules, so the file was altered or the game has a fault "
         "worth reporting";
}

}  // namespace varnel::replay
