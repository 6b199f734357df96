// The rollback session, alone and as two online bouts joined by an
// in-memory wire that delays and loses packets by frame: agreement with the offline bout,
// the prediction window and stalls, cues of re-run ticks, the desync check
// and the clock sync.
#include <gtest/gtest.h>

#include <memory>

#include "net/OnlineBout.h"
#include "rollback/BattleGame.h"
#include "rollback/DesyncCheck.h"
#include "rollback/RollbackSession.h"
#include "rollback/TimeSync.h"
#include "support/FakeLink.h"
#include "support/ToyGame.h"

namespace varnel {
namespace {

using rollback::CueAction;
using testing::ToyGame;
using Session = rollback::RollbackSession<ToyGame>;

// Two online bouts joined by the in-memory wire (tests/support/FakeLink.h):
// the real OnlineBout over a real MatchLink on each side, `latency` frames
// each way, `lossPercent` of input packets lost; side B starts `headStart`
// frames late. The clock is the wire's frame count.
template <class G = ToyGame, class G2 = G>
struct Wire {
  struct Side {
    std::vector<Controls> script;
    std::vector<rollback::ConfirmedTick> confirmed;
    std::vector<CueAction> cues;
  };

  Wire(int delay, int latency, int lossPercent, int headStart = 0, const typename G::State& start = {})
      : wire(latency, lossPercent), headStart(headStart) {
    for (int i = 0; i < 2; ++i) links[i] = wire.Link(i, delay);
    for (int f = 0; f < 200 && !Connected(); ++f) {
      for (auto& l : links) l->Service();
      wire.NextFrame();
    }
    a = std::make_unique<net::OnlineBout<G>>(*links[0], start, 1, delay);
    b = std::make_unique<net::OnlineBout<G2>>(*links[1], start, 1, delay);
    for (int i = 0; i < 2; ++i) sides[i].script = testing::ScriptedControls(uint32_t(1 + i), 2000);
  }
  bool Connected() const {
    return links[0]->GetPhase() == net::MatchLink::Phase::kConnected &&
           links[1]->GetPhase() == net::MatchLink::Phase::kConnected;
  }
  rollback::RollbackSession<G>& A() { return a->GetSession(); }
  rollback::RollbackSession<G2>& B() { return b->GetSession(); }

  void Play(int frames) {
    auto run = [](auto& bout, Side& side) {
      const auto& r = bout.Frame(side.script[size_t(bout.GetSession().LocalNewest() + 1)]);
      side.confirmed.insert(side.confirmed.end(), r.confirmed.begin(), r.confirmed.end());
      side.cues.insert(side.cues.end(), r.cues.begin(), r.cues.end());
    };
    for (int f = 0; f < frames && !(A().DecidedTick() && B().DecidedTick()); ++f, ++played) {
      run(*a, sides[0]);
      if (played >= headStart) run(*b, sides[1]);
      wire.NextFrame();
    }
  }
  std::vector<uint64_t> Hashes(int i) const {
    std::vector<uint64_t> h;
    for (const auto& c : sides[i].confirmed) h.push_back(c.hash);
    return h;
  }

  testing::FakeWire wire;
  int headStart;
  int played = 0;
  std::unique_ptr<net::MatchLink> links[2];
  std::unique_ptr<net::OnlineBout<G>> a;
  std::unique_ptr<net::OnlineBout<G2>> b;
  Side sides[2];
};

TEST(RollbackSession, BothSidesConfirmTheOfflineHashesAtEveryDelayLatencyAndLoss) {
  struct Case {
    int delay, latency, loss, headStart;
  } cases[] = {{0, 0, 0, 0},  {1, 3, 0, 0},  {1, 3, 10, 0}, {2, 6, 5, 0},
               {4, 9, 10, 0}, {0, 5, 20, 0}, {1, 2, 5, 12}, {3, 1, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "delay " << c.delay << " latency " << c.latency << " loss " << c.loss);
    Wire<> wire(c.delay, c.latency, c.loss, c.headStart);
    ASSERT_TRUE(wire.Connected());
    wire.Play(20000);
    auto& a = wire.A();
    auto& b = wire.B();
    auto offline = testing::OfflineHashes(wire.sides[0].script, wire.sides[1].script, c.delay);
    ASSERT_TRUE(a.DecidedTick() && b.DecidedTick());
    EXPECT_EQ(wire.Hashes(0), offline);
    EXPECT_EQ(wire.Hashes(1), offline);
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
  Wire<ToyGame, testing::ToyGameChangedAt<40>> wire(1, 2, 0);
  auto& a = wire.A();
  auto& b = wire.B();
  wire.Play(160);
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

TEST(RollbackSession, TheSideAheadSlowsByItsLeadOnceAndTheOtherNever) {
  using rollback::TimeSync;
  struct Case {
    int local, remote;  // the advantages each side measures, constant
    double lead;        // in ticks: half their difference
  } cases[] = {{4, 4, 0}, {3, 2, 0.5}, {4, 1, 1.5}, {4, 2, 1}, {9, 4, 2.5}, {2, 6, -2}, {10, -10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.local << " " << c.remote);
    TimeSync sync;
    int64_t slowed = 0;  // ns
    int waits = 0, lastWait = -100, frame = 0;
    auto run = [&](int frames) {
      for (int end = frame + frames; frame < end; ++frame) {
        sync.AddLocal(c.local);
        sync.AddRemote(c.remote);
        TimeSync::Pace p = sync.NextFrame();
        if (p.wait) {
          EXPECT_GE(frame - lastWait, TimeSync::kFramesBetweenWaits);
          lastWait = frame;
          ++waits;
          slowed += TimeSync::kTickNs;
        }
        EXPECT_LE(p.postponeNs, TimeSync::kMaxPostponeNs);
        slowed += p.postponeNs;
      }
    };
    const double expected = c.lead > TimeSync::kCorrectFrom ? c.lead : 0;
    // Half the samples first, then a wait every few frames and the rest of
    // a tick in small steps: the whole lead, once.
    run(TimeSync::kSamples / 2 + TimeSync::kFramesBetweenWaits * int(expected) + 10);
    EXPECT_NEAR(double(slowed) / TimeSync::kTickNs, expected, 0.01);
    EXPECT_EQ(waits, int(expected));
    // While the figures settle nothing more happens, lead or not.
    const int64_t before = slowed;
    run(TimeSync::kSettleFrames - 15);
    EXPECT_EQ(slowed, before);
  }
  // Over the wire, a side started 12 frames early waits for the other and
  // ends within a tick of it; the late one never waits.
  Wire<> wire(1, 2, 0, 12);
  wire.Play(300);
  EXPECT_GT(wire.A().Stats().syncSkips, 0);
  EXPECT_EQ(wire.B().Stats().syncSkips, 0);
  EXPECT_LT(wire.A().Ahead(), 1);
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
  Wire<rollback::BattleGame> wire(1, 4, 5, 0, start);
  wire.Play(1200);
  auto& a = wire.A();
  auto& b = wire.B();
  const auto& sa = wire.sides[0];
  const auto& sb = wire.sides[1];
  std::vector<uint64_t> ha = wire.Hashes(0), hb = wire.Hashes(1);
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
