// Online play over ENet on 127.0.0.1: two scripted peers in threads play a
// whole toy bout through a seeded relay that delays, jitters, loses, doubles
// and reorders datagrams; the match's handshake, refusals and liveness.
#include <gtest/gtest.h>

#include <cstdio>
#include <future>

#include "net/MatchFlow.h"
#include "net/MatchLink.h"
#include "support/ScriptedPeer.h"
#include "support/UdpRelay.h"

namespace varnel {
namespace {

using net::MatchLink;
using testing::PeerRun;
using testing::RelaySettings;
using testing::UdpRelay;
using Clock = std::chrono::steady_clock;

// Runs a host link and a guest link in one process and checks what each reports about the other. A
// link makes no progress by itself: short tests pump Service() or MatchFlow::Update() through
// ServiceUntil on the test's own thread, while whole bouts run the host's side in a std::async
// thread and the guest's on this one. A host comes first, since the guest or the relay needs the
// port it got. Identities carry rules 77 and the current protocol version unless a test changes
// one of them to force a refusal.
net::Identity Me(const char* name, uint64_t rules = 77, uint16_t version = net::kProtocolVersion) {
  return net::Identity{version, rules, name};
}

// Port 0 lets the system pick a free port, so tests running side by side do not collide; callers
// read the real one from Port(). A failure is recorded here but null is still returned, so callers
// check the pointer before using it.
std::unique_ptr<MatchLink> HostOnLoopback(int delay, const net::Identity& me = Me("host")) {
  std::string error;
  auto link = MatchLink::Host("127.0.0.1", 0, me, delay, &error);
  EXPECT_TRUE(link) << error;
  return link;
}

// A non-null result does not mean connected: the handshake goes on while the link is serviced, and
// a refusal or a silent host shows later as kClosed. PORT may be a relay's instead of the host's.
std::unique_ptr<MatchLink> JoinLoopback(uint16_t port, const net::Identity& me = Me("guest")) {
  std::string error;
  auto link = MatchLink::Join("127.0.0.1", port, me, &error);
  EXPECT_TRUE(link) << error;
  return link;
}

// Services both links until `done` or the time is up.
template <class Done>
bool ServiceUntil(std::initializer_list<MatchLink*> links, Done done, std::chrono::milliseconds limit) {
  // DONE is asked once per pass, after the links were serviced, so it may do work of its own: with
  // an empty list its own Update calls move the match. A DONE that returns false each time turns
  // this into a plain timed run, and then the false result is expected.
  auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    for (MatchLink* l : links) l->Service();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Services both until both are in PHASE.
bool BothReach(MatchLink& a, MatchLink& b, MatchLink::Phase phase, std::chrono::milliseconds limit) {
  // Both phases must hold in the same pass; a side that was in PHASE earlier and has moved on does
  // not count.
  return ServiceUntil(
      {&a, &b}, [&] { return a.GetPhase() == phase && b.GetPhase() == phase; }, limit);
}

struct Scenario {
  int roundTripMs;
  int lossPercent;
};

class OnlineBoutOverRelay : public ::testing::TestWithParam<Scenario> {};

// The host plays script 11 and the guest script 12, first online through the relay, then offline
// with the same delay. Holding both sides against the offline hashes also proves that they agree
// with each other.
TEST_P(OnlineBoutOverRelay, ConfirmedHashesAgreeWithEachOtherAndOffline) {
  const Scenario sc = GetParam();
  const int delay = 1;
  auto host = HostOnLoopback(delay);
  ASSERT_TRUE(host);
  RelaySettings rs;
  rs.roundTripMs = sc.roundTripMs;
  rs.lossPercent = sc.lossPercent;
  // Each setting gets its own repeatable seed: 50 ms and 5 % give 5005. Two settings cannot share
  // one while the loss stays below 100.
  rs.seed = uint32_t(sc.roundTripMs * 100 + sc.lossPercent);
  UdpRelay relay(host->Port(), rs);
  // The guest is given the relay's port, not the host's, so its traffic has to cross the relay.
  auto guest = JoinLoopback(relay.Port());
  ASSERT_TRUE(guest);
  auto started = Clock::now();
  // PlayScripted returns when its side's run is over, and each side needs the other to be running,
  // so one of them needs a thread. The result is fetched after the guest's run, not before, or
  // this thread would wait for a host with nobody to play.
  auto hostRun = std::async(std::launch::async, [&] { return testing::PlayScripted(*host, 11); });
  PeerRun g = testing::PlayScripted(*guest, 12);
  PeerRun h = hostRun.get();
  double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  ASSERT_TRUE(h.finished) << h.error;
  ASSERT_TRUE(g.finished) << g.error;
  auto offline =
      testing::OfflineHashes(testing::ScriptedControls(11, 4000), testing::ScriptedControls(12, 4000), delay);
  EXPECT_EQ(h.confirmedHashes, offline);
  EXPECT_EQ(g.confirmedHashes, offline);
  EXPECT_FALSE(h.desync || g.desync);
  EXPECT_LE(h.stats.maxRollback, 8);
  EXPECT_LE(g.stats.maxRollback, 8);
  EXPECT_LT(seconds, 30);
  // Inputs that came before the bout began here are the only drops.
  EXPECT_EQ(h.malformed + g.malformed, 0);
  // The figures for the table of settings.
  for (const auto* p : {&h, &g}) {
    // Printed for reading, not checked; the pointer comparison tells which side the line is about.
    std::printf(
        "[relay] rtt %3d ms loss %2d %%: %s ticks %lld stalls %lld skips %lld rollbacks %lld "
        "mean %.2f worst %d rate %.2f Hz dropped %lld\n",
        sc.roundTripMs, sc.lossPercent, p == &h ? "host " : "guest", (long long)p->stats.steps,
        (long long)p->stats.stalls, (long long)p->stats.syncSkips, (long long)p->stats.rollbacks,
        p->stats.MeanRollback(), p->stats.maxRollback, p->frames / p->seconds, (long long)p->drops);
  }
}

// Four round trips by three loss rates make twelve bouts. The names, such as Rtt50Loss5, hold just
// letters and digits because gtest takes no spaces or punctuation there, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Settings, OnlineBoutOverRelay,
                         ::testing::Values(Scenario{0, 0}, Scenario{0, 5}, Scenario{0, 10}, Scenario{50, 0},
                                           Scenario{50, 5}, Scenario{50, 10}, Scenario{100, 0},
                                           Scenario{100, 5}, Scenario{100, 10}, Scenario{150, 0},
                                           Scenario{150, 5}, Scenario{150, 10}),
                         [](const auto& info) {
                           return "Rtt" + std::to_string(info.param.roundTripMs) + "Loss" +
                                  std::to_string(info.param.lossPercent);
                         });

TEST(OnlineMatch, AWholeBoutOverIpv6LoopbackAgreesWithOffline) {
  std::string error;
  auto host = MatchLink::Host("::1", 0, Me("host"), 2, &error);
  ASSERT_TRUE(host) << error;
  auto guest = MatchLink::Join("::1", host->Port(), Me("guest"), &error);
  ASSERT_TRUE(guest) << error;
  auto hostRun = std::async(std::launch::async, [&] { return testing::PlayScripted(*host, 31); });
  PeerRun g = testing::PlayScripted(*guest, 32);
  PeerRun h = hostRun.get();
  ASSERT_TRUE(h.finished && g.finished) << h.error << " / " << g.error;
  auto offline =
      testing::OfflineHashes(testing::ScriptedControls(31, 4000), testing::ScriptedControls(32, 4000), 2);
  EXPECT_EQ(h.confirmedHashes, offline);
  EXPECT_EQ(g.confirmedHashes, offline);
  // Join was given no delay, so the 2 can only have come from the host.
  EXPECT_EQ(guest->Delay(), 2);
}

TEST(OnlineMatch, AForcedDesyncStopsBothSidesNamingTheSameTick) {
  auto host = HostOnLoopback(1);
  ASSERT_TRUE(host);
  auto guest = JoinLoopback(host->Port());
  // The host alone runs the changed game; the guest plays the plain one, so their states part
  // although the inputs match.
  auto hostRun = std::async(std::launch::async,
                            [&] { return testing::PlayScripted<testing::ToyGameChangedAt<100>>(*host, 21); });
  PeerRun g = testing::PlayScripted(*guest, 22);
  PeerRun h = hostRun.get();
  // Both must hold a tick before the next lines dereference them.
  ASSERT_TRUE(h.desync && g.desync) << h.error << " / " << g.error;
  EXPECT_EQ(*h.desync, *g.desync);
  // The tick named is a multiple of 30, not the tick of the change itself. For a change at 100 the
  // bound of 90 is the multiple just below it.
  EXPECT_EQ(*h.desync % 30, 0);
  EXPECT_GE(*h.desync, 90);
}

TEST(OnlineMatch, TheLoadoutShowsChoicesAndARematchNeedsBothSides) {
  auto host = HostOnLoopback(1);
  ASSERT_TRUE(host);
  auto guest = JoinLoopback(host->Port());
  ASSERT_TRUE(BothReach(*host, *guest, MatchLink::Phase::kConnected, std::chrono::seconds(5)));
  net::MatchFlow h(*host), g(*guest);
  // The link list is empty because the two Update calls inside DONE do the work. The comma
  // operator runs both on each pass and returns the test's own condition.
  auto update = [&](auto done) {
    return ServiceUntil(
        {}, [&] { return h.Update(), g.Update(), done(); }, std::chrono::seconds(3));
  };
  EXPECT_NE(h.Status().find("connected to guest (ping"), std::string::npos) << h.Status();
  g.Choose(3, 4);
  ASSERT_TRUE(update([&] { return h.Other() && h.Other()->category == 3 && h.Other()->index == 4; }));
  // A choice alone starts nothing; neither side is ready yet.
  EXPECT_FALSE(h.TakeBoutStart());
  h.Choose(0, 2);
  h.Ready();
  g.Ready();
  bool hs = false, gs = false;
  // The sides may see the start in different passes, so hs and gs keep a yes once it was given,
  // and a side that said yes is not asked again.
  ASSERT_TRUE(update([&] { return (hs = hs || h.TakeBoutStart()) && (gs = gs || g.TakeBoutStart()); }));
  EXPECT_EQ(h.Bout(), 1);
  EXPECT_EQ(g.Other()->category, 0);
  // Both want a rematch: the loadout again, the same weapons, neither ready.
  h.BoutOver();
  g.BoutOver();
  h.AnswerRematch(true);
  g.AnswerRematch(true);
  ASSERT_TRUE(update([&] {
    return h.GetStage() == net::MatchFlow::Stage::kLoadout && g.GetStage() == net::MatchFlow::Stage::kLoadout;
  }));
  EXPECT_FALSE(h.Own().ready);
  EXPECT_EQ(h.Own().category, 0);
  h.Ready();
  g.Ready();
  // Without this reset the yes of the first bout would satisfy the next wait at once.
  hs = gs = false;
  ASSERT_TRUE(update([&] { return (hs = hs || h.TakeBoutStart()) && (gs = gs || g.TakeBoutStart()); }));
  EXPECT_EQ(g.Bout(), 2);
  // One declines: both are back at the online page.
  h.BoutOver();
  g.BoutOver();
  // The answers differ, and the host's yes does not outweigh the guest's no.
  g.AnswerRematch(false);
  h.AnswerRematch(true);
  ASSERT_TRUE(update([&] {
    return h.GetStage() == net::MatchFlow::Stage::kOver && g.GetStage() == net::MatchFlow::Stage::kOver;
  }));
  EXPECT_NE(h.Status().find("went back to the online page"), std::string::npos) << h.Status();
}

TEST(OnlineMatch, EscapeEndsTheMatchForBoth) {
  auto host = HostOnLoopback(1);
  ASSERT_TRUE(host);
  auto guest = JoinLoopback(host->Port());
  ASSERT_TRUE(BothReach(*host, *guest, MatchLink::Phase::kConnected, std::chrono::seconds(5)));
  net::MatchFlow h(*host), g(*guest);
  g.Leave();
  // The guest is still updated after Leave, so that its goodbye can go out while the host waits
  // for it.
  ASSERT_TRUE(ServiceUntil(
      {}, [&] { return h.Update(), g.Update(), h.GetStage() == net::MatchFlow::Stage::kOver; },
      std::chrono::seconds(3)));
  EXPECT_EQ(host->GetEnding(), MatchLink::Ending::kLeft);
  EXPECT_NE(h.Status().find("ended the match"), std::string::npos) << h.Status();
}

// Over ENet: the times are the wire tests' (MatchLivenessTest); here only
// that the real link ends both sides once the grace period is over.
TEST(OnlineMatch, APulledCableEndsBothSidesOnceTheGracePeriodIsOver) {
  auto host = HostOnLoopback(1);
  ASSERT_TRUE(host);
  RelaySettings rs;
  rs.roundTripMs = 50;
  UdpRelay relay(host->Port(), rs);
  auto guest = JoinLoopback(relay.Port());
  ASSERT_TRUE(BothReach(*host, *guest, MatchLink::Phase::kConnected, std::chrono::seconds(5)));
  EXPECT_EQ(guest->Delay(), 1);
  EXPECT_EQ(guest->OtherName(), "host");
  EXPECT_EQ(host->OtherName(), "guest");
  // Both links get the same short grace period, which keeps the test brief; each side measures the
  // silence for itself.
  for (MatchLink* l : {host.get(), guest.get()}) l->SetGrace(std::chrono::seconds(3));
  // Half a second of ordinary traffic before the cut; the condition is never true, so the result
  // is ignored.
  ServiceUntil(
      {host.get(), guest.get()}, [] { return false; }, std::chrono::milliseconds(500));
  relay.Cut();
  auto cut = Clock::now();
  // The interruption has to show on both sides while the match is still open, before the wait for
  // kClosed below.
  ASSERT_TRUE(ServiceUntil(
      {host.get(), guest.get()}, [&] { return host->Interrupted() && guest->Interrupted(); },
      std::chrono::seconds(20)));
  ASSERT_TRUE(BothReach(*host, *guest, MatchLink::Phase::kClosed, std::chrono::seconds(20)));
  // (The silence counts from the last datagram heard, a little before the cut.)
  EXPECT_GE(Clock::now() - cut, std::chrono::milliseconds(2500));
  EXPECT_EQ(host->GetEnding(), MatchLink::Ending::kVanished);
  EXPECT_EQ(guest->GetEnding(), MatchLink::Ending::kVanished);
  EXPECT_NE(host->Notice().find("stopped answering"), std::string::npos);
}

TEST(OnlineMatch, AMismatchedGuestIsToldWhyAndTheHostWaitsForTheNext) {
  // Each case differs from the host in one thing: the version is one higher, or the rules are 78
  // against 77. The same words are looked for in the guest's notice and in the host's note.
  struct Case {
    net::Identity guest;
    MatchLink::Ending ending;
    const char* words;
  } cases[] = {
      {Me("guest", 77, net::kProtocolVersion + 1), MatchLink::Ending::kVersion, "protocol"},
      {Me("guest", 78), MatchLink::Ending::kRules, "rules differ"},
  };
  auto host = HostOnLoopback(2);
  ASSERT_TRUE(host);
  for (const Case& c : cases) {
    auto guest = JoinLoopback(host->Port(), c.guest);
    ASSERT_TRUE(ServiceUntil(
        {host.get(), guest.get()}, [&] { return guest->GetPhase() == MatchLink::Phase::kClosed; },
        std::chrono::seconds(5)));
    EXPECT_EQ(guest->GetEnding(), c.ending);
    EXPECT_NE(guest->Notice().find(c.words), std::string::npos) << guest->Notice();
    EXPECT_EQ(host->GetPhase(), MatchLink::Phase::kWaiting);
    // One host serves both cases, so exactly one note in each round also shows that taking the
    // notes empties the list.
    const auto notes = host->TakeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(c.words), std::string::npos) << notes[0];
  }
  auto right = JoinLoopback(host->Port());
  ASSERT_TRUE(BothReach(*host, *right, MatchLink::Phase::kConnected, std::chrono::seconds(5)));
  EXPECT_EQ(host->OtherName(), "guest");
}

TEST(OnlineMatch, ASecondGuestIsRefusedWhileTheMatchGoesOn) {
  auto host = HostOnLoopback(1);
  ASSERT_TRUE(host);
  auto first = JoinLoopback(host->Port());
  ASSERT_TRUE(ServiceUntil(
      {host.get(), first.get()}, [&] { return first->GetPhase() == MatchLink::Phase::kConnected; },
      std::chrono::seconds(5)));
  // The different name lets the last check tell which guest the host still holds.
  auto second = JoinLoopback(host->Port(), Me("late"));
  ASSERT_TRUE(ServiceUntil(
      {host.get(), first.get(), second.get()},
      [&] { return second->GetPhase() == MatchLink::Phase::kClosed; }, std::chrono::seconds(5)));
  EXPECT_EQ(second->GetEnding(), MatchLink::Ending::kBusy);
  EXPECT_NE(second->Notice().find("already in a match"), std::string::npos);
  // Goes on for 300 ms after the refusal, so that harm done to the first match would have time to
  // show.
  ServiceUntil(
      {host.get(), first.get(), second.get()}, [] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(host->GetPhase(), MatchLink::Phase::kConnected);
  EXPECT_EQ(first->GetPhase(), MatchLink::Phase::kConnected);
  EXPECT_EQ(host->OtherName(), "guest");
}

TEST(OnlineMatch, UnreachableHostAndPortInUseSaySo) {
  auto host = HostOnLoopback(1);
  ASSERT_TRUE(host);
  std::string error;
  // The first host is still alive and holds the port, so a second one gets null and a reason.
  EXPECT_FALSE(MatchLink::Host("127.0.0.1", host->Port(), Me("again"), 1, &error));
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  // Nobody answers on a port that was just freed.
  uint16_t freed = host->Port();
  // The port was read beforehand because the pointer is null from here on.
  host.reset();
  auto guest = JoinLoopback(freed);
  ASSERT_TRUE(guest);
  auto start = Clock::now();
  // The wait allows 8 s but the check below wants less than 7, so giving up slightly late fails
  // there with the time shown.
  ASSERT_TRUE(ServiceUntil(
      {guest.get()}, [&] { return guest->GetPhase() == MatchLink::Phase::kClosed; },
      std::chrono::seconds(8)));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(7));
  EXPECT_EQ(guest->GetEnding(), MatchLink::Ending::kUnreachable);
  EXPECT_NE(guest->Notice().find("no answer"), std::string::npos) << guest->Notice();
}

}  // namespace
}  // namespace varnel
