#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace varnel::rollback {

// Compares the two sides' state hashes at every 30th confirmed tick. Each
// side's checkpoints wait here until the other's arrive (in either order);
// only a few recent ones are kept, so a peer cannot make it grow, and one
// the other side never sent is passed over.
class DesyncCheck {
 public:
  static constexpr int kInterval = 30;
  static constexpr int kKept = 8;

  struct Checkpoint {
    int32_t tick = -1;
    uint64_t hash = 0;
  };

  static bool IsCheckpoint(int32_t tick) { return tick % kInterval == 0; }

  // This side's hash of a confirmed checkpoint tick.
  void AddLocal(int32_t tick, uint64_t hash) { Add(local_, tick, hash); }
  // The other side's; ticks already compared or too old are ignored.
  void AddRemote(int32_t tick, uint64_t hash) { Add(remote_, tick, hash); }

  // The first checkpoint tick whose hashes differ, once known.
  std::optional<int32_t> FirstDifference() const { return difference_; }
  int32_t NewestCompared() const { return compared_; }

 private:
  void Add(std::array<Checkpoint, kKept>& side, int32_t tick, uint64_t hash);

  std::array<Checkpoint, kKept> local_{};
  std::array<Checkpoint, kKept> remote_{};
  int32_t compared_ = -1;
  std::optional<int32_t> difference_;
};

}  // namespace varnel::rollback
