#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/TickInput.h"
#include "replay/ReplayFormat.h"

namespace varnel::replay {

// A weapon as the catalogue knows it: category (wcSword, wcMagic, wcKnife)
// and index within it.
struct ReplayWeapon {
  uint8_t category = 0;
  int8_t index = 0;

  friend bool operator==(const ReplayWeapon&, const ReplayWeapon&) = default;
};

// One player of the bout. The CPU's level and seed are zero unless the CPU
// played this side.
struct ReplaySide {
  std::string name;  // UTF-8, at most kMaxNameBytes bytes
  PlayerKind kind = PlayerKind::kLocal;
  uint8_t cpuLevel = 0;
  uint64_t cpuSeed = 0;
  ReplayWeapon weapon;

  friend bool operator==(const ReplaySide&, const ReplaySide&) = default;
};

// What the replays page shows and what the watcher needs before the first
// step: the rules that played the bout, how it was played, by whom, when.
struct ReplayHeader {
  uint64_t rulesHash = 0;
  ReplayMode mode = ReplayMode::kTraining;
  ReplayOutcome outcome = ReplayOutcome::kUndecided;
  int64_t date = 0;  // seconds since 1970-01-01 UTC
  // The match rules: 0 a single bout, else rounds to win (2 best of three,
  // 3 best of five) on a clock of roundSeconds (0 none).
  uint8_t roundsToWin = 0;
  uint8_t roundSeconds = 0;
  ReplaySide side[2];

  friend bool operator==(const ReplayHeader&, const ReplayHeader&) = default;
};

// One player's controls held for `length` consecutive steps.
struct ControlRun {
  Controls controls;
  uint32_t length = 0;

  friend bool operator==(const ControlRun&, const ControlRun&) = default;
};

// A training tool's action on the bout after `tick` steps, before the next
// (several may come between two steps, in the order they were taken). A load
// or a refill replaces the bout, so it keeps the hash of the one it replaced:
// whatever led there is checked before it is gone.
struct TrainingEvent {
  uint32_t tick = 0;
  TrainingAction action = TrainingAction::kSave;
  uint64_t replaced = 0;  // 0 for a save

  friend bool operator==(const TrainingEvent&, const TrainingEvent&) = default;
};

// A whole bout as saved: the header, each player's controls as runs that
// together cover every step, the training tools' actions in order, and the
// state hash after step 0 (the bout as made), every kMarkInterval-th step
// and the last one (each taken right after its step, before any action).
struct BoutReplay {
  uint16_t version = kFormatVersion;  // as read; a version 1 file has no events
  ReplayHeader header;
  uint32_t ticks = 0;  // steps played
  std::vector<ControlRun> runs[2];
  std::vector<TrainingEvent> events;
  std::vector<uint64_t> marks;

  // Number of marks a bout of `ticks` steps has.
  static size_t MarkCount(uint32_t ticks);
  // The step after which mark i was taken.
  uint32_t MarkTick(size_t i) const;
  // The mark taken after `tick` steps, if that tick has one.
  std::optional<uint64_t> MarkAt(uint32_t tick) const;

  // Both players' controls of every step, step 1 first (index 0).
  std::vector<TickInput> Inputs() const;

  friend bool operator==(const BoutReplay&, const BoutReplay&) = default;
};

// Appends one step's controls to a player's runs, lengthening the last run
// when the controls are the same.
void AppendControls(std::vector<ControlRun>& runs, Controls controls);

}  // namespace varnel::replay
