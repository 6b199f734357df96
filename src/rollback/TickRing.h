#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace varnel::rollback {

// A fixed ring of values indexed by tick: slot tick % N. The owner keeps the
// live ticks within N of each other; the ring only does the arithmetic.
template <class T, size_t N>
class TickRing {
 public:
  static constexpr size_t kSize = N;

  T& operator[](int64_t tick) { return slots_[Slot(tick)]; }
  const T& operator[](int64_t tick) const { return slots_[Slot(tick)]; }

 private:
  static size_t Slot(int64_t tick) { return static_cast<size_t>(tick % static_cast<int64_t>(N)); }
  std::array<T, N> slots_{};
};

}  // namespace varnel::rollback
