// The match around the bout: single-bout rules are the bout's step itself;
// rounds open with a call, run on a clock, end on a fall (KO) or the time
// (more hit points wins, equal is a draw), hold the last frame, and start
// the next round afresh until one side has won enough of them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Arena.h"
#include "battle/Battle.h"
#include "battle/FighterSide.h"
#include "battle/MatchRules.h"
#include "battle/WeaponCategory.h"

namespace varnel {
namespace {

BattleState Bout() {
  static const arena::Art art = arena::LoadArt();
  BattleDef def;
  def.fighters[0] = FighterDef{0, wcSword, 3, 3, 0};
  def.fighters[1] = FighterDef{0, wcKnife, 5, 1, 2};
  def.art[0] = art.side[0];
  def.art[1] = art.side[1];
  return NewBout(def);
}

TickInput Walk(int tick) {
  TickInput in;
  in.player[0].bits = tick % 40 < 20 ? Controls::kRight : Controls::kLeft;
  in.player[1].bits = tick % 7 == 0 ? Controls::kAttack : 0;
  return in;
}

TEST(MatchRules, ASingleBoutIsTheBoutsOwnStepAndHash) {
  BattleState plain = Bout(), inMatch = Bout();
  RoundState round = NewRounds(MatchRules{});
  const RoundState before = round;
  for (int t = 0; t < 300; ++t) {
    const StepEvents a = Step(plain, Walk(t));
    const MatchEvents b = StepMatch(inMatch, round, Walk(t));
    ASSERT_TRUE(b.stepped);
    ASSERT_EQ(a.cueCount, b.step.cueCount);
    ASSERT_EQ(Hash(plain), Hash(inMatch)) << t;
    ASSERT_EQ(MatchHash(inMatch, round), Hash(inMatch));
  }
  EXPECT_EQ(std::memcmp(&before, &round, sizeof round), 0) << "the round never changes";
  // The bout's end is the match's.
  inMatch.Fighters[1].FFallen = true;
  EXPECT_TRUE(StepMatch(inMatch, round, TickInput{}).matchOver);
}

// Ticks until the phase changes (at most `limit`), stepping with `input`.
int Until(BattleState& bout, RoundState& round, RoundPhase phase, int limit, TickInput input = {}) {
  int n = 0;
  while (round.phase != phase && n < limit) {
    StepMatch(bout, round, input);
    ++n;
  }
  return n;
}

TEST(MatchRules, TheCallHoldsTheFightersThenTheClockRunsAndTimeOverGoesToMoreHitPoints) {
  BattleState bout = Bout();
  RoundState round = NewRounds(MatchRules{2, 60});
  EXPECT_EQ(round.phase, RoundPhase::kCall);
  EXPECT_EQ(round.ClockSeconds(), 60);
  // The call: the fighters stand where they start, whatever is held.
  TickInput right;
  right.player[0].bits = Controls::kRight;
  EXPECT_EQ(Until(bout, round, RoundPhase::kFight, 1000, right), RoundState::kCallTicks);
  EXPECT_EQ(bout.Fighters[0].X, kSides[0].startX);
  EXPECT_EQ(bout.Fighters[1].X, kSides[1].startX);
  // The fight: one second of clock per 60 steps.
  for (int t = 0; t < 60; ++t) ASSERT_TRUE(StepMatch(bout, round, right).stepped);
  EXPECT_EQ(round.ClockSeconds(), 59);
  EXPECT_NE(bout.Fighters[0].X, kSides[0].startX);
  // Player 2 is hurt a little: when the clock runs out, player 1 has won.
  bout.Fighters[1].FHitPoints = 900;
  EXPECT_EQ(Until(bout, round, RoundPhase::kEnd, 10000), 59 * 60);
  EXPECT_TRUE(round.timeOver);
  EXPECT_EQ(round.roundWinner, 0);
  EXPECT_EQ(round.wins[0], 1);
  // The last frame is held, then the next round stands afresh.
  const uint32_t heldTick = bout.Tick;
  for (int t = 0; t + 1 < RoundState::kEndTicks; ++t) ASSERT_FALSE(StepMatch(bout, round, right).stepped);
  EXPECT_EQ(bout.Tick, heldTick);
  StepMatch(bout, round, right);
  EXPECT_EQ(round.phase, RoundPhase::kCall);
  EXPECT_EQ(round.round, 2);
  EXPECT_EQ(round.ClockSeconds(), 60);
  EXPECT_FALSE(round.timeOver);
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(bout.Fighters[side].X, kSides[side].startX);
    EXPECT_EQ(bout.Fighters[side].FHitPoints, 1000);
  }
  EXPECT_EQ(bout.Tick, 0u);
  EXPECT_EQ(bout.ShotCount, 0);
  // The weapons stay: the knife's special and the records.
  const BattleState fresh = Bout();
  EXPECT_EQ(Hash(bout), Hash(fresh));
}

TEST(MatchRules, RoundsEndOnAFallOrADrawAndTheMatchOnEnoughWins) {
  struct Case {
    const char* what;
    MatchRules rules;
    // Each round: who falls (0, 1, 2 both), or -1: the clock runs out level.
    std::vector<int> falls;
    int rounds;  // rounds played
    uint8_t wins[2];
    int winner;  // the match's: 0, 1, 2 a draw
  } cases[] = {
      {"two straight", {2, 99}, {1, 1}, 2, {2, 0}, 0},
      {"two to one", {2, 99}, {0, 1, 1}, 3, {2, 1}, 0},
      {"best of five", {3, 60}, {0, 0, 1, 1, 0}, 5, {2, 3}, 1},
      {"a double KO is a draw", {2, 60}, {2, 1, 1}, 3, {2, 0}, 0},
      {"level on time is a draw", {2, 60}, {-1, 0, -1}, 3, {0, 1}, 1},
      {"draws use up the rounds", {2, 60}, {-1, 2, 0}, 3, {0, 1}, 1},
      {"all drawn", {2, 60}, {2, -1, 2}, 3, {0, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleState bout = Bout();
    RoundState round = NewRounds(c.rules);
    int ended = 0;
    bool over = false;
    for (int fall : c.falls) {
      ASSERT_FALSE(over);
      ASSERT_EQ(Until(bout, round, RoundPhase::kFight, 1000), RoundState::kCallTicks);
      StepMatch(bout, round, TickInput{});
      if (fall >= 0) {
        for (int side = 0; side < 2; ++side) bout.Fighters[side].FFallen = fall == side || fall == 2;
        const MatchEvents e = StepMatch(bout, round, TickInput{});
        ASSERT_TRUE(e.roundEnded);
        EXPECT_FALSE(round.timeOver);
      } else {
        EXPECT_EQ(Until(bout, round, RoundPhase::kEnd, 10000), c.rules.roundSeconds * 60 - 1);
        EXPECT_TRUE(round.timeOver);
      }
      EXPECT_EQ(round.roundWinner, fall < 0 ? 2 : fall == 2 ? 2 : 1 - fall);
      ++ended;
      // The held moment, then the next round or the result.
      for (int t = 0; t < RoundState::kEndTicks; ++t)
        over = StepMatch(bout, round, TickInput{}).matchOver || over;
    }
    EXPECT_TRUE(over);
    EXPECT_EQ(round.phase, RoundPhase::kOver);
    EXPECT_EQ(ended, c.rounds);
    EXPECT_EQ(round.round, c.rounds);
    EXPECT_EQ(round.wins[0], c.wins[0]);
    EXPECT_EQ(round.wins[1], c.wins[1]);
    EXPECT_EQ(round.MatchWinner(), c.winner);
    // Decided, nothing moves any more.
    const uint64_t h = MatchHash(bout, round);
    EXPECT_FALSE(StepMatch(bout, round, Walk(1)).stepped);
    EXPECT_EQ(MatchHash(bout, round), h);
  }
}

TEST(MatchRules, TheRoundIsPartOfTheHashUnderRoundRules) {
  BattleState bout = Bout();
  RoundState a = NewRounds(MatchRules{2, 60}), b = a;
  EXPECT_EQ(MatchHash(bout, a), MatchHash(bout, b));
  b.clock = static_cast<uint16_t>(b.clock - 1);
  EXPECT_NE(MatchHash(bout, a), MatchHash(bout, b));
  b = a;
  b.wins[1] = 1;
  EXPECT_NE(MatchHash(bout, a), MatchHash(bout, b));
  EXPECT_NE(MatchHash(bout, a), Hash(bout));
}

}  // namespace
}  // namespace varnel
