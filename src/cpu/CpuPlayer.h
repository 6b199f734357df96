#pragma once

#include <cstdint>
#include <memory>

#include "cpu/BattleBrain.h"
#include "cpu/OpponentModel.h"
#include "cpu/Rng.h"

namespace varnel {

// The CPU opponent. It picks short plans (walk, dash, jump, one of the
// attacks, a jump into the dive, the second jump, a shot from afar) and
// holds each to its end. It sees the bout as it was its reaction time ago:
// 25 ticks at level 1 down to 6 at level 5. From level 2 up it chooses by
// looking ahead: it steps copies of the bout with each plan against guesses
// of the other player's next move (it keeps holding what it held; from
// level 3 also: it strikes, it strikes low, it walks in), and takes the plan
// that deals most and takes least, on average and at worst. Lower levels
// make more mistakes (a random plan) and hesitate more (standing still), and
// only the higher ones use the weapons' own moves. Level 5 also hops (a short
// jump with no strike, over a shot, choosing again in the air: to strike
// down or to land), and plays the ticks it has not seen yet forward from the
// controls it held in them, the other still holding what it was last seen
// holding, so its plan starts where it will really start; it takes only the
// plans that do best against the first guess on against the others, which
// bounds its dearest decision. Level 5 also learns the other's habit (the
// attack it repeats and from how far) and plays it in the look-ahead,
// looks further ahead, and counts what the look-ahead leaves unseen: an
// attack that will still hold it in place within the other's reach. No
// level stands off outside every reach for long, or lets a player run
// away: it closes in. Every choice comes from its own seeded
// generator, so a bout against it repeats from its seed and the other
// player's input.
class CpuPlayer : public BattleBrain {
 public:
  static constexpr int kMinLevel = 1, kMaxLevel = 5;

  CpuPlayer(int side, int level, uint64_t seed);

  Controls Decide(const BattleState& state, const TickInput& last) override;

  int Level() const { return level_; }
  // How many steps of the bout its last call to Decide took: what a
  // decision costs, whatever the machine's speed.
  long LastSteps() const { return steps_; }

  // The plans it chooses from.
  enum class Plan : uint8_t {
    Idle,
    Forward,
    Back,
    DashForward,
    DashBack,
    Neutral,
    Up,
    Down,
    JumpAir,
    JumpHigh,
    SecondJump,
    ApproachAttack,
    Hop,
    HopForward,
    HopBack,
    Count
  };

  // The controls of a plan `k` ticks after it began, for a fighter of this
  // side, and how long the plan is held.
  static Controls PlanControls(Plan plan, int k, int side);
  int PlanLength(Plan plan) const;

 private:
  Plan Choose(const BattleState& state, const TickInput& last);
  Plan ChooseByRule(const BattleState& state);
  // One guess of what the other does in the look-ahead: fixed controls (a
  // strike in them, if `press`, pressed once rather than held), or its habit
  // as the model plays it.
  struct Guess {
    Controls controls;
    bool press = false;
    bool habit = false;
  };
  double Score(const BattleState& state, const Guess& guess, Plan plan);
  bool Allowed(Plan plan, const TPlayer& self) const;
  // Plans that close the distance: all it may choose from once it has stood
  // off too long, or while the other runs away.
  static bool Closes(Plan plan);
  // Whether the fighter stands within any reach of either (seen in `s`).
  bool InAnyReach(const BattleState& s);

  // Movement plans are held this long before the next choice.
  static constexpr int kCommitTicks = 12;
  static constexpr int kMaxReaction = 25;

  int side_;
  int level_;
  Rng rng_;
  // The bout as it was over the last ticks, newest last.
  struct Seen {
    BattleState state;
    TickInput last;
    Controls mine;  // what it held in that tick's step
  };
  Seen seen_[kMaxReaction];
  long seenCount_ = 0;
  OpponentModel model_;
  // Where it has stood, and for how many ticks, outside every reach.
  double standX_ = 0;
  int standTicks_ = 0;
  bool mustClose_ = false;
  bool far_ = false;
  Plan plan_ = Plan::Idle;
  int planTick_ = 0;
  int planLength_ = 0;
  long steps_ = 0;
};

}  // namespace varnel
