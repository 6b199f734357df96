// The match's liveness and start over the in-memory wire, timed by the
// wire's frames (its clock is the links' clock): the notice after a quarter
// second, the grace period, a bout that resumes after an outage of either
// way or a stopped side, a side that sends nothing usable, a side that
// leaves; the agreed start and the input delay both sides choose.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "net/MatchFlow.h"
#include "net/OnlineBout.h"
#include "support/FakeLink.h"
#include "support/ToyGame.h"

namespace varnel {
namespace {

using net::MatchLink;
using testing::FakeWire;
using testing::ToyGame;

constexpr int kSecond = 60;  // frames

// Two sides of a toy bout over the wire. Each frame a side may be running
// (its bout's frame), frozen (a stopped program: nothing at all) or mute
// (its link is serviced but its bout never runs, so it sends no inputs).
struct Match {
  enum class Mode { kRunning, kFrozen, kMute };

  explicit Match(std::chrono::seconds grace = std::chrono::seconds(10), int latency = 2) : wire(latency, 0) {
    for (int i = 0; i < 2; ++i) {
      links[i] = wire.Link(i, 1);
      links[i]->SetGrace(grace);
    }
    for (int f = 0; f < 100 && !Connected(); ++f) {
      for (auto& l : links) l->Service();
      wire.NextFrame();
    }
    for (int i = 0; i < 2; ++i) {
      bouts[i] = std::make_unique<net::OnlineBout<ToyGame>>(*links[i], ToyGame::State{}, 1, 1);
      scripts[i] = testing::ScriptedControls(uint32_t(40 + i), 4000);
    }
  }
  bool Connected() const {
    return links[0]->GetPhase() == MatchLink::Phase::kConnected &&
           links[1]->GetPhase() == MatchLink::Phase::kConnected;
  }
  bool Closed(int i) const { return links[i]->GetPhase() == MatchLink::Phase::kClosed; }

  void Frame() {
    for (int i = 0; i < 2; ++i) {
      if (mode[i] == Mode::kFrozen) continue;
      if (mode[i] == Mode::kMute) {
        links[i]->Service();
        while (links[i]->Receive()) {
        }
        continue;
      }
      auto& s = bouts[i]->GetSession();
      const auto& r = bouts[i]->Frame(scripts[i][size_t(s.LocalNewest() + 1)]);
      for (const auto& c : r.confirmed) hashes[i].push_back(c.hash);
      if (bouts[i]->Interrupted() && !firstNotice[i]) firstNotice[i] = wire.Frame();
      if (Closed(i) && !closedAt[i]) closedAt[i] = wire.Frame();
    }
    wire.NextFrame();
  }
  void Run(int frames) {
    for (int f = 0; f < frames; ++f) Frame();
  }
  void RunToTheEnd() {
    for (int f = 0; f < 100 * kSecond && !(bouts[0]->Finished() && bouts[1]->Finished()); ++f) Frame();
  }
  std::vector<uint64_t> Offline() const { return testing::OfflineHashes(scripts[0], scripts[1], 1); }

  FakeWire wire;
  std::unique_ptr<MatchLink> links[2];
  std::unique_ptr<net::OnlineBout<ToyGame>> bouts[2];
  std::vector<Controls> scripts[2];
  std::vector<uint64_t> hashes[2];
  Mode mode[2] = {Mode::kRunning, Mode::kRunning};
  std::optional<int> firstNotice[2], closedAt[2];
};

TEST(MatchLiveness, AnOutageWithinTheGraceIsNoticedOnBothSidesAndTheBoutResumesAsOne) {
  struct Case {
    const char* what;
    bool hostDeaf, guestDeaf;  // which way is dark: to the host, to the guest
    int seconds;
  } cases[] = {{"both ways, 1 s", true, true, 1},     {"to the host, 2 s", true, false, 2},
               {"to the guest, 2 s", false, true, 2}, {"to the host, 5 s", true, false, 5},
               {"to the guest, 5 s", false, true, 5}, {"both ways, 9 s", true, true, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Match m;
    ASSERT_TRUE(m.Connected());
    m.Run(2 * kSecond);
    ASSERT_FALSE(m.firstNotice[0] || m.firstNotice[1]);
    const int from = m.wire.Frame();
    if (c.hostDeaf) m.wire.SetLatency(1, -1);
    if (c.guestDeaf) m.wire.SetLatency(0, -1);
    m.Run(c.seconds * kSecond);
    m.wire.SetLatency(0, 2);
    m.wire.SetLatency(1, 2);
    for (int i = 0; i < 2; ++i) {
      // A quarter second and the frames the other side's figures take.
      ASSERT_TRUE(m.firstNotice[i]) << "side " << i;
      EXPECT_LE(*m.firstNotice[i] - from, 15 + 8 + 4) << "side " << i;
    }
    m.RunToTheEnd();
    ASSERT_FALSE(m.Closed(0) || m.Closed(1)) << m.links[0]->Notice() << m.links[1]->Notice();
    EXPECT_FALSE(m.bouts[0]->Interrupted() || m.bouts[1]->Interrupted());
    EXPECT_EQ(m.hashes[0], m.Offline());
    EXPECT_EQ(m.hashes[1], m.Offline());
  }
}

TEST(MatchLiveness, PastTheGracePeriodBothSidesEndWithTheMessageAtTheRightTime) {
  struct Case {
    const char* what;
    bool hostDeaf, guestDeaf;
  } cases[] = {
      {"a pulled cable", true, true}, {"to the host only", true, false}, {"to the guest only", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Match m(std::chrono::seconds(3));
    m.Run(kSecond);
    const int from = m.wire.Frame();
    if (c.hostDeaf) m.wire.SetLatency(1, -1);
    if (c.guestDeaf) m.wire.SetLatency(0, -1);
    m.Run(5 * kSecond);
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(m.closedAt[i]) << "side " << i;
      EXPECT_EQ(m.links[i]->GetEnding(), MatchLink::Ending::kVanished);
      EXPECT_NE(m.links[i]->Notice().find("stopped answering"), std::string::npos);
      // The grace period, and at most what the figures take to cross.
      EXPECT_GE(*m.closedAt[i] - from, 3 * kSecond) << "side " << i;
      EXPECT_LE(*m.closedAt[i] - from, 3 * kSecond + 20) << "side " << i;
    }
  }
}

TEST(MatchLiveness, AStoppedSideResumesWithinTheGraceAndKnowsAtOnceWhenItWasLonger) {
  struct Case {
    int seconds;
    bool resumes;
  } cases[] = {{1, true}, {3, true}, {12, false}};
  for (const Case& c : cases) {
    for (int stopped = 0; stopped < 2; ++stopped) {
      SCOPED_TRACE(::testing::Message() << c.seconds << " s, side " << stopped);
      Match m;
      m.Run(kSecond);
      m.mode[stopped] = Match::Mode::kFrozen;
      m.Run(c.seconds * kSecond);
      const int back = m.wire.Frame();
      m.mode[stopped] = Match::Mode::kRunning;
      if (c.resumes) {
        m.RunToTheEnd();
        EXPECT_FALSE(m.Closed(0) || m.Closed(1));
        EXPECT_EQ(m.hashes[0], m.Offline());
        EXPECT_EQ(m.hashes[1], m.Offline());
      } else {
        m.Frame();
        // The side that kept running gave up after the grace period; the
        // stopped one, on its first frame back, before it reads what queued up.
        ASSERT_TRUE(m.closedAt[1 - stopped]);
        EXPECT_LE(*m.closedAt[1 - stopped], back - 2 * kSecond + 20);
        ASSERT_TRUE(m.closedAt[stopped]);
        EXPECT_EQ(*m.closedAt[stopped], back);
        EXPECT_EQ(m.links[stopped]->GetEnding(), MatchLink::Ending::kVanished);
      }
    }
  }
}

TEST(MatchLiveness, ASideThatSendsNoUsableInputIsTreatedLikeSilence) {
  Match m(std::chrono::seconds(3));
  m.Run(kSecond);
  // The guest's link stays alive (its Alive messages keep coming), but its
  // bout sends nothing more.
  m.mode[1] = Match::Mode::kMute;
  const int from = m.wire.Frame();
  m.Run(4 * kSecond);
  ASSERT_TRUE(m.firstNotice[0]);
  EXPECT_LE(*m.firstNotice[0] - from, 15 + 8 + 4);
  ASSERT_TRUE(m.closedAt[0]);
  EXPECT_LE(*m.closedAt[0] - from, 3 * kSecond + 8 + 2);
  EXPECT_EQ(m.links[0]->GetEnding(), MatchLink::Ending::kVanished);
  // The host told the guest why it went.
  EXPECT_TRUE(m.Closed(1));
  EXPECT_EQ(m.links[1]->GetEnding(), MatchLink::Ending::kVanished);
}

TEST(MatchLiveness, ASideThatLeavesOnPurposeSaysSoAndTheOtherKnowsAtOnce) {
  Match m;
  m.Run(kSecond);
  m.links[1]->Close(net::LeaveReason::kQuit);
  m.Run(5);
  ASSERT_TRUE(m.Closed(0));
  EXPECT_EQ(m.links[0]->GetEnding(), MatchLink::Ending::kLeft);
  EXPECT_FALSE(m.firstNotice[0]);
}

// The loadout over the wire: each side's flow, serviced every frame.
struct Loadout {
  explicit Loadout(int latency) : wire(latency, 0) {
    for (int i = 0; i < 2; ++i) links[i] = wire.Link(i, 1);
    for (int i = 0; i < 2; ++i) flows[i] = std::make_unique<net::MatchFlow>(*links[i]);
  }
  // Frames until both began, each side's frame of beginning.
  bool BothBegin(int limit) {
    begun[0].reset();
    begun[1].reset();
    for (int f = 0; f < limit && !(begun[0] && begun[1]); ++f) {
      for (int i = 0; i < 2; ++i) {
        flows[i]->Update();
        if (links[i]->GetPhase() != MatchLink::Phase::kConnected) continue;
        flows[i]->Ready();
        if (!begun[i] && flows[i]->TakeBoutStart()) begun[i] = wire.Frame();
      }
      wire.NextFrame();
    }
    return begun[0] && begun[1];
  }
  FakeWire wire;
  std::unique_ptr<MatchLink> links[2];
  std::unique_ptr<net::MatchFlow> flows[2];
  std::optional<int> begun[2];
};

TEST(MatchStart, BothSidesBeginOnTheHostsMomentWithTheLargerDelay) {
  struct Case {
    int latency;  // frames each way
    int hostDelay, guestDelay;
  } cases[] = {{0, 1, 1}, {3, 1, 3}, {6, 2, 0}, {12, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "latency " << c.latency);
    Loadout l(c.latency);
    // Long enough for the round trip to be measured before anyone is ready.
    for (int f = 0; f < kSecond; ++f) {
      for (auto& flow : l.flows) flow->Update();
      l.wire.NextFrame();
    }
    l.flows[0]->SetDelay(c.hostDelay);
    l.flows[1]->SetDelay(c.guestDelay);
    ASSERT_TRUE(l.BothBegin(5 * kSecond));
    EXPECT_LE(std::abs(*l.begun[0] - *l.begun[1]), 1);
    EXPECT_EQ(l.flows[0]->BoutDelay(), std::max(c.hostDelay, c.guestDelay));
    EXPECT_EQ(l.flows[1]->BoutDelay(), std::max(c.hostDelay, c.guestDelay));
    // The round trip as measured, to within the frame a reply waits.
    EXPECT_NEAR(l.links[1]->RoundTripMs(), 2 * c.latency * 1000 / 60, 18);
  }
}

TEST(MatchStart, TheDelayCanChangeAtEachRematch) {
  Loadout l(2);
  l.flows[1]->SetDelay(3);
  ASSERT_TRUE(l.BothBegin(5 * kSecond));
  EXPECT_EQ(l.flows[0]->BoutDelay(), 3);
  for (auto& flow : l.flows) {
    flow->BoutOver();
    flow->AnswerRematch(true);
  }
  for (int f = 0; f < 20; ++f) {
    for (auto& flow : l.flows) flow->Update();
    l.wire.NextFrame();
  }
  ASSERT_EQ(l.flows[0]->GetStage(), net::MatchFlow::Stage::kLoadout);
  l.flows[0]->SetDelay(2);
  l.flows[1]->SetDelay(0);
  ASSERT_TRUE(l.BothBegin(5 * kSecond));
  EXPECT_EQ(l.flows[0]->Bout(), 2);
  EXPECT_EQ(l.flows[1]->BoutDelay(), 2);
  EXPECT_EQ(l.flows[1]->AgreedDelay(), 2);
}

TEST(MatchStart, TheSuggestedDelayFollowsTheRoundTrip) {
  struct Case {
    int rtt, delay;
  } cases[] = {{0, 1}, {20, 1}, {60, 1}, {100, 2}, {150, 4}, {200, 4}, {1000, 4}};
  for (const Case& c : cases) EXPECT_EQ(net::MatchFlow::SuggestedDelay(c.rtt), c.delay) << c.rtt;
}

}  // namespace
}  // namespace varnel
