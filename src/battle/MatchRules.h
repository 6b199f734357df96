#pragma once

#include <cstdint>
#include <type_traits>

#include "battle/Battle.h"

namespace varnel {

// The match around a bout: a single bout (the game as it always was), or
// rounds won by the first to win most of them, each round on a clock, opened
// by a call ("ROUND 1", "FIGHT") and closed by a held moment ("KO", or the
// time running out). Like the bout it is a plain value stepped one tick at a
// time, so replays, rollback and the sync test see it whole.
struct MatchRules {
  // 0: a single bout. 2: best of three rounds; 3: best of five.
  uint8_t roundsToWin = 0;
  // The round's clock in seconds; 0: none.
  uint8_t roundSeconds = 0;

  bool Single() const { return roundsToWin == 0; }
  // The most rounds a match can take (draws count as rounds).
  int MaxRounds() const { return 2 * roundsToWin - 1; }
  friend bool operator==(const MatchRules&, const MatchRules&) = default;
};

enum class RoundPhase : uint8_t {
  kCall,   // "ROUND n", then "FIGHT": the fighters stand at their starts, controls ignored
  kFight,  // the bout steps and the clock runs
  kEnd,    // the round's last frame held: "KO" or the time run out
  kOver,   // the match is decided: the result
};

// How the round stands. Trivially copyable, without padding.
struct RoundState {
  static constexpr uint16_t kCallTicks = 90;  // "ROUND n" for 1 s, then "FIGHT" for 0.5 s
  static constexpr uint16_t kFightCallFrom = 60;
  static constexpr uint16_t kEndTicks = 60;  // about a second

  MatchRules rules;
  uint8_t round = 1;
  uint8_t wins[2] = {0, 0};
  RoundPhase phase = RoundPhase::kCall;
  // The round just ended: 0 or 1 the side that won it, 2 a draw.
  uint8_t roundWinner = 2;
  bool timeOver = false;    // the round ended on the clock
  uint16_t phaseTicks = 0;  // ticks since the phase began
  uint16_t clock = 0;       // ticks left of the round's clock

  // The clock as shown: whole seconds left, rounded up.
  int ClockSeconds() const { return (clock + 59) / 60; }
  // The match's winner once it is over: 0 or 1, 2 a draw.
  int MatchWinner() const { return wins[0] > wins[1] ? 0 : wins[1] > wins[0] ? 1 : 2; }
};

static_assert(std::is_trivially_copyable_v<RoundState>);
static_assert(sizeof(RoundState) == 12);

// A bout and its round.
struct MatchState {
  BattleState bout;
  RoundState round;
};

// What a match tick did: the bout's step (when it ran), and the turns of
// the match.
struct MatchEvents {
  StepEvents step;
  bool stepped = false;       // the bout stepped this tick
  bool roundStarted = false;  // a round's fight began ("FIGHT")
  bool roundEnded = false;    // a round was decided (KO or time)
  bool matchOver = false;     // the match is decided: the result shows
};

// The round state a match starts with.
RoundState NewRounds(const MatchRules& rules);

// One tick of the match. Under single-bout rules it is the bout's step and
// nothing else (matchOver with the bout's end).
MatchEvents StepMatch(BattleState& bout, RoundState& round, const TickInput& input);

// The hash of bout and round; under single-bout rules the bout's own hash.
uint64_t MatchHash(const BattleState& bout, const RoundState& round);

}  // namespace varnel
