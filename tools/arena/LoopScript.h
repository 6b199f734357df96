#pragma once

#include <cstdint>
#include <string>

#include "cpu/BattleBrain.h"
#include "cpu/Rng.h"

namespace varnel::arena {

// The moves a loop repeats.
enum class Move : uint8_t {
  Neutral,
  Up,
  Down,    // a magic weapon's down attack casts its shot
  Air,     // a jump, the air attack on the way up
  Cycled,  // neutral, up and down in turn (the knife stabs each way)
  Count
};
const char* MoveName(Move move);

// One habit a strong player might find against the CPU and repeat.
struct Loop {
  enum class Kind : uint8_t {
    Band,           // holds the distance in [lo, lo + 10) and repeats the move
    Wall,           // backs into its own wall and repeats the move whenever the other is near
    WallShoot,      // backs into its own wall and casts whenever it can
    Runaway,        // keeps away from the other, over its head when cornered
    Jumping,        // jumps all the time, striking in the air when near
    WhiffPunisher,  // waits just outside the other's reach and answers its swings with the move
    Beginner,       // walks in, swings a random attack, backs off now and then, slow to react
    Nothing,        // holds nothing
  };
  Kind kind = Kind::Nothing;
  Move move = Move::Neutral;
  int lo = 0;

  std::string Name() const;
};

// A closed-loop script playing a loop. It watches the bout as it stood 10
// ticks ago, as a quick person would, and knows only its own fighter's
// state as it is now (whether it can act).
class LoopScript : public BattleBrain {
 public:
  static constexpr int kLag = 10;

  LoopScript(int side, Loop loop, uint64_t seed);

  Controls Decide(const BattleState& state, const TickInput& last) override;

 private:
  Controls Strike(const BattleState& now, Move move);
  Controls Toward(double ahead, int lo, int hi) const;

  int side_;
  Loop loop_;
  Rng rng_;
  BattleState seen_[kLag + 1];
  long count_ = 0;
  int tick_ = 0;
  int cycle_ = 0;
  int airborne_ = 0;
  bool wasAttacking_ = false;
  // The beginner's and the punisher's current intent and how long it holds.
  int intent_ = 0, hold_ = 0;
};

}  // namespace varnel::arena
