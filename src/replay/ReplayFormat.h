#pragma once

#include <cstddef>
#include <cstdint>

// The numbers of the bout replay file, docs/replay-format.md. They are part
// of the format: a change to any of them is a new format version.
namespace varnel::replay {

inline constexpr char kMagic[8] = {'V', 'A', 'R', 'N', 'E', 'L', 'R', 'P'};
// The version a single bout is written in.
inline constexpr uint16_t kFormatVersion = 2;
// Version 1 had no training events; it is still read.
inline constexpr uint16_t kOldestFormatVersion = 1;
inline constexpr uint16_t kFirstVersionWithEvents = 2;
// Version 3 adds the match rules (rounds to win, the round's seconds); a
// match of rounds is written in it.
inline constexpr uint16_t kFirstVersionWithRounds = 3;
inline constexpr uint16_t kNewestFormatVersion = 3;

// A state hash is kept after every kMarkInterval-th step and after the last.
inline constexpr uint32_t kMarkInterval = 60;

// Bounds the reader enforces, so a hostile file costs little memory.
inline constexpr uint32_t kMaxTicks = 60 * 60 * 60 * 3;  // three hours at 60 steps a second
inline constexpr size_t kMaxNameBytes = 64;
inline constexpr int64_t kMaxDate = 253402300799;  // 9999-12-31 23:59:59 UTC
inline constexpr uint8_t kMaxCpuLevel = 5;
// More saves, loads and refills than a player could press in three hours.
inline constexpr uint32_t kMaxEvents = 1u << 20;
// Header, both players' runs at their longest (four bytes each), the events
// at their longest (four bytes each), the marks.
inline constexpr size_t kMaxFileBytes =
    512 + 2 * 4 * size_t{kMaxTicks} + 4 * size_t{kMaxEvents} + 8 * (kMaxTicks / kMarkInterval + 2);

enum class ReplayMode : uint8_t { kTraining = 1, kVersus = 2, kCpu = 3, kOnline = 4 };

// Who decided the bout; kUndecided when it was left (Escape, a dropped
// connection) before a fighter fell.
enum class ReplayOutcome : uint8_t { kUndecided = 0, kPlayer1 = 1, kPlayer2 = 2, kBothFell = 3 };

// What the training tools did to the bout between two steps: kept a copy of
// it, put the copy back, refilled the hit points.
enum class TrainingAction : uint8_t { kSave = 1, kLoad = 2, kRefill = 3 };

// Whose hands held a player's controls.
enum class PlayerKind : uint8_t { kLocal = 0, kCpu = 1, kRemote = 2 };

}  // namespace varnel::replay
