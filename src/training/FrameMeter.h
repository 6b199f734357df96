#pragma once

#include <string>

#include "battle/BattleState.h"

namespace varnel {

// The frame meter: for each fighter one cell per step of the last second,
// saying what the step was for it: idle, start-up, active (its hit box
// tests, the dive's wait included), recovery, or hit (it lost hit points).
// It only watches steps: before and after.
class FrameMeter {
 public:
  static constexpr int kCells = 100;
  enum Cell : char { kIdle = '.', kStartup = 's', kActive = 'a', kRecovery = 'r', kHit = 'h' };

  void Observe(const BattleState& before, const BattleState& after);
  void Clear() { *this = FrameMeter{}; }

  // The cells of side `side`, oldest first (at most kCells).
  std::string Cells(int side) const;

 private:
  char cells_[2][kCells] = {};
  int count_ = 0;
};

}  // namespace varnel
