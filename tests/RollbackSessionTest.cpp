// The rollback session on its own, two sides joined by an in-memory wire
// that delays and loses packets by frame: agreement with the offline bout,
// the prediction window and stalls, cues of re-run ticks, the desync check
// and the clock sync.
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "rollback/BattleGame.h"
#include "rollback/DesyncCheck.h"
#include "rollback/RollbackSession.h"
#include "rollback/TimeSync.h"
#include "support/ToyGame.h"

namespace varnel {
namespace {

using rollback::CueAction;
using testing::ToyGame;
using Session = rollback::RollbackSession<ToyGame>;

// What one side's packet carries, as the real one does.
struct Packet {
  int due = 0;
  int32_t first = 0;
  std::vector<Controls> inputs;
  int32_t ack = -1;
  int32_t senderTick = 0;
  int advantage = 0;
  rollback::DesyncCheck::Checkpoint checkpoint;
};

template <class S>
void Deliver(S& to, const Packet& p) {
  to.AddRemoteInputs(p.first, p.inputs);
  to.AddRemoteAck(p.ack);
  to.AddRemoteClock(p.senderTick, p.advantage);
  if (p.checkpoint.tick >= 0) to.AddRemoteHash(p.checkpoint.tick, p.checkpoint.hash);
}

template <class S>
Packet MakePacket(const S& s, int due) {
  Packet p;
  p.due = due;
  p.first = std::max(0, std::min(s.UnackedFirst(), s.LocalNewest()));
  for (int32_t t = p.first; t <= s.LocalNewest() && int(p.inputs.size()) < S::kMaxInputsPerPacket; ++t)
    p.inputs.push_back(s.LocalInput(t));
  p.ack = s.RemoteNewest();
  p.senderTick = s.Tick();
  p.advantage = s.LocalAdvantage();
  p.checkpoint = s.NewestCheckpoint();
  return p;
}

// Two sessions over a wire of `latency` frames each way, losing `lossPercent`
// of packets; side B starts `headStart` frames late.
struct Wire {
  int delay;
  int latency;
  int lossPercent;
  int headStart = 0;
  uint32_t seed = 7;

  struct Side {
    std::vector<Controls> script;
    std::vector<rollback::ConfirmedTick> confirmed;
    std::deque<Packet> inbox;
    std::vector<CueAction> cues;
  };
  static Side MakeSide(uint32_t seed) {
    Side s;
    s.script = testing::ScriptedControls(seed, 2000);
    return s;
  }

  std::vector<uint64_t> Hashes(const Side& s) const {
    std::vector<uint64_t> h;
    for (const auto& c : s.confirmed) h.push_back(c.hash);
    return h;
  }

  template <class A, class B>
  void Play(A& a, B& b, Side& sa, Side& sb, int frames) {
    std::mt19937 rng(seed);
    for (int f = 0; f < frames && !(a.DecidedTick() && b.DecidedTick()); ++f) {
      auto run = [&](auto& s, Side& me, Side& other) {
        while (!me.inbox.empty() && me.inbox.front().due <= f) {
          Deliver(s, me.inbox.front());
          me.inbox.pop_front();
        }
        const auto& r = s.AdvanceFrame(me.script[size_t(s.LocalNewest() + 1)]);
        me.confirmed.insert(me.confirmed.end(), r.confirmed.begin(), r.confirmed.end());
        me.cues.insert(me.cues.end(), r.cues.begin(), r.cues.end());
        if (int(rng() % 100) >= lossPercent) other.inbox.push_back(MakePacket(s, f + latency));
      };
      run(a, sa, sb);
      if (f >= headStart) run(b, sb, sa);
    }
  }
};

TEST(RollbackSession, BothSidesConfirmTheOfflineHashesAtEveryDelayLatencyAndLoss) {
  struct Case {
    int delay, latency, loss, headStart;
  } cases[] = {{0, 0, 0, 0},  {1, 3, 0, 0},  {1, 3, 10, 0}, {2, 6, 5, 0},
               {4, 9, 10, 0}, {0, 5, 20, 0}, {1, 2, 5, 12}, {3, 1, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "delay " << c.delay << " latency " << c.latency << " loss " << c.loss);
    Wire wire{c.delay, c.latency, c.loss, c.headStart};
    Wire::Side sa = Wire::MakeSide(1), sb = Wire::MakeSide(2);
    Session a(ToyGame::State{}, {0, c.delay});
    Session b(ToyGame::State{}, {1, c.delay});
    wire.Play(a, b, sa, sb, 20000);
    auto offline = testing::OfflineHashes(sa.script, sb.script, c.delay);
    ASSERT_TRUE(a.DecidedTick() && b.DecidedTick());
    EXPECT_EQ(wire.Hashes(sa), offline);
    EXPECT_EQ(wire.Hashes(sb), offline);
    EXPECT_LE(a.Stats().maxRollback, Session::kMaxPrediction);
    EXPECT_LE(b.Stats().maxRollback, Session::kMaxPrediction);
    EXPECT_FALSE(a.DesyncTick() || b.DesyncTick());
    if (c.latency > c.delay) {
      EXPECT_GT(a.Stats().rollbacks + b.Stats().rollbacks, 0);
    }
    // Once decided, the shown state is that of the decided tick.
    EXPECT_EQ(ToyGame::Hash(a.Current()), offline.back());
  }
}

TEST(RollbackSession, PredictsEightTicksAtMostThenStallsAndRollsBackThatFar) {
  Session s(ToyGame::State{}, {0, 0});
  Controls attack{Controls::kAttack | Controls::kRight};
  for (int f = 0; f < 20; ++f) s.AdvanceFrame(attack);
  EXPECT_EQ(s.Tick(), Session::kMaxPrediction);
  EXPECT_EQ(s.Stats().stalls, 12);
  EXPECT_EQ(s.Confirmed(), -1);
  // The other side held Left all along, not the predicted nothing.
  std::vector<Controls> real(8, Controls{Controls::kLeft});
  s.AddRemoteInputs(0, real);
  const auto& r = s.AdvanceFrame(attack);
  EXPECT_EQ(r.rollback, 8);
  EXPECT_TRUE(r.stepped);
  EXPECT_EQ(s.Confirmed(), 7);
  EXPECT_EQ(r.confirmed.size(), 8u);
  // The same inputs offline reach the same state.
  ToyGame::State offline;
  for (int t = 0; t < 8; ++t) ToyGame::Step(offline, TickInput{{attack, real[0]}});
  EXPECT_EQ(r.confirmed.back().hash, ToyGame::Hash(offline));
}

TEST(RollbackSession, CuesOfRerunTicksPlayOnceAndTakenBackOnesAreCutShort) {
  // Fighters in reach: player 1 strikes on ticks 0, 6, 12..., player 2 on 5, 11...
  struct Case {
    const char* what;
    Controls predictedThenReal;  // the other's real input at tick 0..5
    std::vector<CueAction> expected;
  };
  Controls none;
  Controls strike{Controls::kAttack};
  ToyGame::State near;
  near.x[0] = 90;
  near.x[1] = 110;
  Case cases[] = {
      {"real input as predicted: nothing again", none, {}},
      {"a strike the prediction missed starts late", strike, {{CueAction::Kind::kStart, 2, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s(near, {0, 0});
    std::vector<CueAction> first;
    for (int f = 0; f < 8; ++f) {
      const auto& r = s.AdvanceFrame(strike);
      first.insert(first.end(), r.cues.begin(), r.cues.end());
    }
    ASSERT_EQ(first.size(), 2u);  // ticks 0 and 6, player 1's strikes
    std::vector<Controls> real(8, c.predictedThenReal);
    s.AddRemoteInputs(0, real);
    EXPECT_EQ(s.AdvanceFrame(strike).cues, c.expected);
  }
  // A predicted strike that the real input takes back is cut short.
  Session u(near, {1, 0});
  u.AddRemoteInputs(0, std::vector<Controls>{strike});   // tick 0 strikes: cue 1
  for (int f = 0; f < 8; ++f) u.AdvanceFrame(none);      // predicted: strike goes on, tick 6 strikes
  u.AddRemoteInputs(1, std::vector<Controls>(7, none));  // the real: it stopped after tick 0
  EXPECT_EQ(u.AdvanceFrame(none).cues, (std::vector<CueAction>{{CueAction::Kind::kStop, 1, 6}}));
}

TEST(RollbackSession, ASideThatLeftTheRulesIsFoundAtTheNextCheckpointOnBoth) {
  Wire wire{1, 2, 0};
  Wire::Side sa = Wire::MakeSide(3), sb = Wire::MakeSide(4);
  Session a(ToyGame::State{}, {0, 1});
  rollback::RollbackSession<testing::ToyGameChangedAt<40>> b(ToyGame::State{}, {1, 1});
  wire.Play(a, b, sa, sb, 160);
  ASSERT_TRUE(a.DesyncTick());
  ASSERT_TRUE(b.DesyncTick());
  EXPECT_EQ(*a.DesyncTick(), *b.DesyncTick());
  EXPECT_EQ(*a.DesyncTick() % rollback::DesyncCheck::kInterval, 0);
  EXPECT_GE(*a.DesyncTick(), 30);
}

TEST(RollbackSession, DesyncCheckComparesInEitherOrderAndPassesOverMissingOnes) {
  rollback::DesyncCheck d;
  d.AddRemote(0, 5);
  d.AddLocal(0, 5);
  d.AddLocal(30, 6);
  d.AddLocal(60, 7);
  d.AddRemote(60, 7);  // 30 never came: 60 still compares
  EXPECT_EQ(d.NewestCompared(), 60);
  EXPECT_FALSE(d.FirstDifference());
  d.AddLocal(90, 1);
  d.AddRemote(91, 2);  // not a checkpoint: ignored
  d.AddRemote(90, 2);
  EXPECT_EQ(d.FirstDifference(), 90);
}

TEST(RollbackSession, TheSideAheadSkipsAtMostOneTickInTen) {
  struct Case {
    int local, remote;
    int skips;  // in 100 frames
  } cases[] = {{4, 4, 0}, {5, 2, 0}, {6, 2, 10}, {2, 6, 0}, {10, -10, 10}};
  for (const Case& c : cases) {
    rollback::TimeSync sync;
    int skips = 0;
    for (int f = 0; f < 100; ++f) {
      sync.AddLocal(c.local);
      sync.AddRemote(c.remote);
      skips += sync.ShouldSkip();
    }
    EXPECT_EQ(skips, c.skips) << c.local << " " << c.remote;
  }
  // Over the wire, a side started 12 frames early waits for the other.
  Wire wire{1, 2, 0, 12};
  Wire::Side sa = Wire::MakeSide(5), sb = Wire::MakeSide(6);
  Session a(ToyGame::State{}, {0, 1});
  Session b(ToyGame::State{}, {1, 1});
  wire.Play(a, b, sa, sb, 300);
  EXPECT_GT(a.Stats().syncSkips, 0);
  EXPECT_EQ(b.Stats().syncSkips, 0);
  EXPECT_LT(a.Ahead(), 2);
}

// The real core under the session: a bout of seeded controls over the wire
// confirms the same hashes as played offline.
TEST(RollbackSession, TheBattleCoreRollsBackLikeTheToy) {
  SideArt art;
  for (auto& p : art.body) p = {24, 40, 8};
  for (auto& p : art.effect) p = {32, 16, 4};
  BattleDef def;
  def.fighters[0] = {1, 2, 5, 4, 0};
  def.fighters[1] = {2, 0, 6, 5, 0};
  def.art[0] = def.art[1] = art;
  BattleState start = NewBout(def);
  using BattleSession = rollback::RollbackSession<rollback::BattleGame>;
  BattleSession a(start, {0, 1}), b(start, {1, 1});
  Wire wire{1, 4, 5};
  Wire::Side sa = Wire::MakeSide(7), sb = Wire::MakeSide(8);
  wire.Play(a, b, sa, sb, 1200);
  std::vector<uint64_t> ha = wire.Hashes(sa), hb = wire.Hashes(sb);
  ASSERT_GT(std::min(ha.size(), hb.size()), 1100u);
  BattleState offline = start;
  for (size_t t = 0; t < std::min(ha.size(), hb.size()); ++t) {
    TickInput in;
    if (t >= 1) in = TickInput{{sa.script[t], sb.script[t]}};
    Step(offline, in);
    ASSERT_EQ(ha[t], Hash(offline)) << t;
    ASSERT_EQ(hb[t], Hash(offline)) << t;
  }
  EXPECT_GT(a.Stats().rollbacks + b.Stats().rollbacks, 20);
}

}  // namespace
}  // namespace varnel
