#include "rollback/DesyncCheck.h"

namespace varnel::rollback {

void DesyncCheck::Add(std::array<Checkpoint, kKept>& side, int32_t tick, uint64_t hash) {
  if (tick <= compared_ || !IsCheckpoint(tick)) return;
  size_t slot = static_cast<size_t>((tick / kInterval) % kKept);
  side[slot] = {tick, hash};
  const Checkpoint& a = local_[slot];
  const Checkpoint& b = remote_[slot];
  if (a.tick != tick || b.tick != tick) return;
  // Checkpoints are compared in rising order, so the first difference is the earliest.
  if (a.hash != b.hash && !difference_) difference_ = tick;
  compared_ = tick;
}

}  // namespace varnel::rollback
