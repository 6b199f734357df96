#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/BattleArt.h"
#include "cpu/BattleBrain.h"

namespace varnel::arena {

// A kind of player the arena can field: the CPU at a level (cpu1..cpu5) or a
// scripted habit (walk, dive, shoot, random).
struct Entrant {
  std::string name;
  bool cpu = false;
  std::function<std::unique_ptr<BattleBrain>(int side, uint64_t seed)> make;
};

std::optional<Entrant> EntrantNamed(const std::string& name);

// What N bouts between A and B came to. Bouts go over every pair of the
// catalogue's weapons in turn, A playing player 1 in even bouts and player 2
// in odd ones; a bout not decided after three minutes is a draw.
struct Result {
  int bouts = 0, winsA = 0, winsB = 0, draws = 0;
  double meanTicks = 0;
  // The CPU's decisions (of A, or of B when only B is a CPU): mean and worst
  // cost in microseconds of the thread's CPU time, and how many there were;
  // the time all but the slowest thousandth stayed within (a loaded
  // machine's odd stall left out); the most bout steps one decision took
  // (its cost on any machine).
  double meanDecisionUs = 0, worstDecisionUs = 0, thousandthDecisionUs = 0;
  long decisions = 0, worstDecisionSteps = 0;
};

// The pictures' sizes the bouts are made with (player 1's, player 2's).
struct Art {
  SideArt side[2];
};
// Read once from the game's own pictures on the null platform.
Art LoadArt();

Result Run(const Entrant& a, const Entrant& b, int bouts, int threads, uint64_t seed, const Art& art);

// The 95 % Wilson interval of a rate of `wins` in `n`.
struct Interval {
  double lo, hi;
};
Interval Wilson(int wins, int n);

}  // namespace varnel::arena
