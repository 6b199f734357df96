#pragma once

#include <cstdint>

#include "battle/BattleState.h"
#include "battle/TickInput.h"

namespace varnel {

// What the CPU has learnt of the other player's habits from the bout as it
// saw it: which attack it starts most and from how far, and whether it
// keeps backing away. A player who repeats one move at one distance is
// then played in the CPU's look-ahead as doing just that, so the CPU finds
// the answer to the loop instead of to a guess. Old habits fade.
class OpponentModel {
 public:
  explicit OpponentModel(int otherSide) : other_(otherSide) {}

  // The bout as the CPU sees it this tick (each seen state once, in order).
  void See(const BattleState& s);

  // The attack kind (1..4) the other repeats, or 0 when it has no clear habit.
  int Habit() const;
  double HabitDistance() const { return Habit() ? distance_[Habit()] : 0; }
  // The share of the last second or so in which the other walked away.
  double Retreating() const { return retreat_; }

  // The other's controls in a look-ahead at state `s`, playing its habit:
  // it walks to its distance and starts its attack there (or jumps into
  // its air attack), and keeps an attack once started.
  Controls Play(const BattleState& s) const;

 private:
  int other_;
  double counts_[5] = {};
  double distance_[5] = {};
  double retreat_ = 0;
  bool seenAny_ = false;
  uint8_t lastKind_ = 0;
  double lastGap_ = 0;
};

}  // namespace varnel
