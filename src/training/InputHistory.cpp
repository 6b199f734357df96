/*
 * Keeps a player's latest controls in a ring: a repeat lengthens the newest entry, a change takes
 * the next slot.
 */
#include "training/InputHistory.h"

namespace varnel {

void InputHistory::Add(Controls controls, int frames) {
  if (count_ > 0 && entries_[head_].controls == controls) {
    entries_[head_].frames += frames;
    return;
  }
  head_ = (head_ + 1) % kSize;
  entries_[head_] = Entry{controls, frames};
  if (count_ < kSize) ++count_;
}

}  // namespace varnel
