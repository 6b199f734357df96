#pragma once

#include <cstdint>
#include <optional>

#include "battle/MatchRules.h"
#include "session/TWeapon.h"

namespace varnel {

// What kind of match this is: the one answer every screen and the frame
// loop ask for.
enum class MatchMode : uint8_t { Training, Versus, VsCpu, OnlineHost, OnlineGuest, Watch };

// A player the CPU plays: its level (0: a person) and the seed it was asked
// to play with, if any.
struct CpuPlan {
  int level = 0;
  std::optional<uint64_t> seed;
};

// The kind of the next match from how the player got there: a replay to
// watch, an online match under way (this side hosting or not), the training
// or the CPU button of the game menu; else versus.
MatchMode ModeOf(bool watching, std::optional<bool> onlineHost, bool training, bool againstCpu);

// The seed given, else one from the clock (a bout nobody asked to repeat).
uint64_t SeedOrClock(const std::optional<uint64_t>& seed);

// One side of the match: the weapon record its fighter starts with, and the
// CPU that plays it (level 0: a person, or the other machine, or the replay).
struct PlayerSlot {
  TWeapon record;
  int cpuLevel = 0;
  uint64_t cpuSeed = 0;
};

// Whether a match of that kind is played with another machine.
inline bool IsOnline(MatchMode mode) { return mode == MatchMode::OnlineHost || mode == MatchMode::OnlineGuest; }

struct MatchSetup {
  MatchMode mode = MatchMode::Versus;
  PlayerSlot slot[2];
  // A single bout, or rounds (with their clock).
  MatchRules rules;

  bool Online() const { return IsOnline(mode); }
  bool Watching() const { return mode == MatchMode::Watch; }
  bool Training() const { return mode == MatchMode::Training; }
  // The side this machine plays online (the host player 1, the guest
  // player 2); player 1 otherwise.
  int OwnSide() const { return mode == MatchMode::OnlineGuest ? 1 : 0; }
  // Whether a side's controls are read on this machine: not the other
  // machine's side, not a replay's.
  bool ReadHere(int side) const { return !Watching() && (!Online() || side == OwnSide()); }
};

}  // namespace varnel
