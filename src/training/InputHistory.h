#pragma once

#include <cstdint>

#include "battle/TickInput.h"

namespace varnel {

// The training mode's input display for one player: the last changes of
// its controls, newest first, each with the number of steps it was held.
class InputHistory {
 public:
  static constexpr int kSize = 16;

  struct Entry {
    Controls controls;
    int frames = 0;
  };

  // Controls held for `frames` steps (one step's, by default).
  void Add(Controls controls, int frames = 1);
  void Clear() { count_ = 0; }

  int Count() const { return count_; }
  // 0 is the newest.
  const Entry& At(int i) const { return entries_[(head_ + kSize - i) % kSize]; }

 private:
  Entry entries_[kSize];
  int head_ = 0, count_ = 0;
};

}  // namespace varnel
