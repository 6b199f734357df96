/*
 * Wraps the bout in rounds, with every change of phase made in StepMatch. A tick runs one phase's
 * case and may set the phase for the next tick: call, fight, end, then either a fresh round or the
 * final phase, which does nothing more. Progress lives only in the BattleState and RoundState
 * passed in, so both must be saved and restored together.
 */
#include "battle/MatchRules.h"

#include <cstring>

namespace varnel {
namespace {

// Who won the round that just ended: the one standing, else (time over) the
// one with more hit points; both fallen or equal is a draw.
uint8_t RoundWinner(const BattleState& bout, bool timeOver) {
  const TPlayer& a = bout.Fighters[0];
  const TPlayer& b = bout.Fighters[1];
  if (!timeOver) {
    if (a.FFallen != b.FFallen) return a.FFallen ? 1 : 0;
    return 2;
  }
  // A blow in the clock's last tick can set FFallen before the bout reports its end; unclamped hit
  // points still rank that fighter lower.
  if (a.FHitPoints != b.FHitPoints) return a.FHitPoints > b.FHitPoints ? 0 : 1;
  return 2;
}

// Draws add no win, so the round limit ends such matches: with roundsToWin 2, three draws stop at
// round 3.
bool MatchDecided(const RoundState& r) {
  return r.wins[0] >= r.rules.roundsToWin || r.wins[1] >= r.rules.roundsToWin ||
         r.round >= r.rules.MaxRounds();
}

}  // namespace

RoundState NewRounds(const MatchRules& rules) {
  RoundState r;
  r.rules = rules;
  r.clock = static_cast<uint16_t>(rules.roundSeconds * 60);
  r.phase = rules.Single() ? RoundPhase::kFight : RoundPhase::kCall;
  return r;
}

MatchEvents StepMatch(BattleState& bout, RoundState& r, const TickInput& input) {
  MatchEvents e;
  if (r.rules.Single()) {
    e.step = Step(bout, input);
    e.stepped = true;
    e.matchOver = e.step.boutOver;
    return e;
  }
  switch (r.phase) {
    case RoundPhase::kCall:
      // The fighters stand at their starts (a step without controls poses
      // them) while the call is made; what the players hold waits.
      e.step = Step(bout, TickInput{});
      e.stepped = true;
      if (++r.phaseTicks >= RoundState::kCallTicks) {
        r.phase = RoundPhase::kFight;
        r.phaseTicks = 0;
        e.roundStarted = true;
      }
      break;
    case RoundPhase::kFight: {
      e.step = Step(bout, input);
      e.stepped = true;
      ++r.phaseTicks;
      if (r.rules.roundSeconds > 0 && r.clock > 0) --r.clock;
      const bool fell = e.step.boutOver;
      // A fall reported in the tick the clock reaches zero counts as a knockout, not as time over.
      const bool timeUp = !fell && r.rules.roundSeconds > 0 && r.clock == 0;
      if (fell || timeUp) {
        r.phase = RoundPhase::kEnd;
        r.phaseTicks = 0;
        r.timeOver = timeUp;
        r.roundWinner = RoundWinner(bout, timeUp);
        if (r.roundWinner < 2) ++r.wins[r.roundWinner];
        e.roundEnded = true;
      }
      break;
    }
    case RoundPhase::kEnd:
      // The bout is not stepped here, which freezes its last frame.
      if (++r.phaseTicks < RoundState::kEndTicks) break;
      r.phaseTicks = 0;
      if (MatchDecided(r)) {
        r.phase = RoundPhase::kOver;
        e.matchOver = true;
        break;
      }
      ++r.round;
      r.phase = RoundPhase::kCall;
      r.timeOver = false;
      r.clock = static_cast<uint16_t>(r.rules.roundSeconds * 60);
      bout = NewRound(bout);
      break;
    case RoundPhase::kOver:
      break;
  }
  return e;
}

uint64_t MatchHash(const BattleState& bout, const RoundState& round) {
  uint64_t h = Hash(bout);
  if (round.rules.Single()) return h;
  unsigned char bytes[sizeof(RoundState)];
  // Hashing raw bytes needs a RoundState without padding, or equal states could hash differently.
  std::memcpy(bytes, &round, sizeof bytes);
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace varnel
