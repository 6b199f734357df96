#pragma once

#include <cstdint>

#include "cpu/BattleBrain.h"
#include "cpu/Rng.h"

namespace varnel {

// Simple players for measuring the CPU: each plays one habit with no look
// at what the other does beyond the distance between them.
class ScriptedPlayer : public BattleBrain {
 public:
  enum class Habit : uint8_t {
    WalkAndAttack,  // walks up and swings the neutral attack
    JumpAndDive,    // walks up, jumps and dives
    KeepAndShoot,   // keeps its distance and casts (a sword swings low)
    RandomButtons,  // holds random controls for random whiles
  };

  ScriptedPlayer(int side, Habit habit, uint64_t seed);

  Controls Decide(const BattleState& state, const TickInput& last) override;

 private:
  int side_;
  Habit habit_;
  Rng rng_;
  int tick_ = 0;
  int hold_ = 0;
  Controls held_;
};

}  // namespace varnel
