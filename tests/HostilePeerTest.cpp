// A host among strangers, through the real program: headless varnel
// processes on 127.0.0.1 and ::1, and the test's own hostile peers (links
// speaking the game's packets with the wrong identity, a silent ENet
// connection, varnel-flood's datagrams). A stray peer is refused with a line
// and the host waits on; floods of half-open connections or garbage leave
// room for the real guest; a flood during a bout does not end it; a weapon
// outside the catalogue is refused on both sides. And, on its own, the IPv6
// bridge's bound on its work a frame.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "UdpFlood.h"
#include "app/MainForm.h"
#include "net/EnetLink.h"
#include "net/Ipv6Bridge.h"
#include "net/MatchFlow.h"
#include "net/MatchLink.h"
#include "support/NullPlatform.h"
#include "support/ProgramPeer.h"
#include "support/RunGame.h"
#include "view/BoutView.h"

namespace varnel {
namespace {

using net::MatchLink;
using testing::FreePort;
using testing::JsonField;
using testing::Peer;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The loadout's Start, clicked at TICK.
std::string Start(int tick) {
  return std::to_string(tick) + " mouse down left 262 445\n" + std::to_string(tick + 1) +
         " mouse up left 262 445\n";
}

// This build's identity as the program shows it, so a test's own link gets
// past the handshake.
net::Identity RealIdentity(const char* name) {
  static const uint64_t rules = [] {
    testing::NullPlatform np;
    auto form = np.Start();
    return form->RulesHash();
  }();
  return net::Identity{net::kProtocolVersion, rules, name};
}

// Waits until the peer's standard error holds `text`, or its run is over.
bool SaysSoon(const Peer& peer, std::future<int>& run, const std::string& text) {
  for (;;) {
    if (peer.Errors().find(text) != std::string::npos) return true;
    if (run.wait_for(10ms) == std::future_status::ready) return peer.Errors().find(text) != std::string::npos;
  }
}

// Services a test's link until `done`; the bound only keeps a broken run
// from hanging.
template <class Done>
bool Service(MatchLink& link, Done done, std::chrono::seconds bound = 20s) {
  const auto until = Clock::now() + bound;
  while (Clock::now() < until) {
    link.Service();
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// The first trace line index showing SCREEN, or -1.
long FirstOn(const std::vector<std::string>& trace, const char* screen) {
  for (size_t i = 0; i < trace.size(); ++i)
    if (JsonField(trace[i], "screen") == screen) return static_cast<long>(i);
  return -1;
}

TEST(HostilePeer, StrayPeersAreRefusedOneByOneWithALineAndTheNextRealGuestPlays) {
  auto dir = testing::TempDir("hostile-strays");
  Peer host{dir, "host"}, guest{dir, "guest"};
  const int port = FreePort();
  std::future<int> h = std::async(std::launch::async, [&] {
    return host.Run("", {"--host", std::to_string(port), "--frames", "1200"});
  });
  ASSERT_TRUE(SaysSoon(host, h, "waiting for a guest")) << host.Errors();
  // Two that speak the game's packets with the wrong identity: each is told
  // why, and the host says it refused one.
  struct Stray {
    net::Identity identity;
    MatchLink::Ending ending;
    std::string hostLine;
  } strays[] = {
      {{net::kProtocolVersion + 1, 1, "stray"},
       MatchLink::Ending::kVersion,
       "refused a guest: the other side speaks protocol " + std::to_string(net::kProtocolVersion + 1) +
           ", this game " + std::to_string(net::kProtocolVersion) + "; still waiting"},
      {{net::kProtocolVersion, 12345, "stray"},
       MatchLink::Ending::kRules,
       "refused a guest: the other side's game rules differ from this game's (another build); still waiting"},
  };
  for (const Stray& s : strays) {
    SCOPED_TRACE(s.hostLine);
    std::string error;
    auto stray = MatchLink::Join("127.0.0.1", static_cast<uint16_t>(port), s.identity, &error);
    ASSERT_TRUE(stray) << error;
    ASSERT_TRUE(Service(*stray, [&] { return stray->GetPhase() == MatchLink::Phase::kClosed; }));
    EXPECT_EQ(stray->GetEnding(), s.ending) << stray->Notice();
    EXPECT_TRUE(SaysSoon(host, h, s.hostLine)) << host.Errors();
  }
  // One that connects and never says a word: dropped, and said so.
  {
    std::string error;
    auto silent = net::EnetLink::Connect("127.0.0.1", static_cast<uint16_t>(port), &error);
    ASSERT_TRUE(silent) << error;
    bool gone = false;
    for (const auto until = Clock::now() + 20s; !gone && Clock::now() < until;) {
      gone = silent->Poll().kind == net::EnetLink::Event::Kind::kDisconnected ||
             host.Errors().find("dropped a peer that said nothing") != std::string::npos;
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(gone) << host.Errors();
  }
  // The host never stopped waiting: a real guest joins and both reach the
  // loadout.
  int g = guest.Run("", {"--join", "127.0.0.1:" + std::to_string(port), "--frames", "240"});
  ASSERT_EQ(g, 0) << guest.Errors();
  ASSERT_EQ(h.get(), 0) << host.Errors();
  EXPECT_GE(FirstOn(guest.Trace(), "2"), 0) << guest.Errors();
  EXPECT_GE(FirstOn(host.Trace(), "2"), 0) << host.Errors();
  EXPECT_NE(host.Errors().find("dropped a peer that said nothing for 2 s; still waiting"), std::string::npos)
      << host.Errors();
}

// The attacks a waiting host meets while a real guest joins.
struct Attack {
  const char* what;
  flood::FloodKind kind;
  int rate;
  const char* floodAddress;
  const char* joinAddress;  // as --join takes it, without the port
};

TEST(HostilePeer, AWaitingHostHasRoomForARealGuestDuringEachAttack) {
  const Attack attacks[] = {
      // Half-open connections: each takes a peer slot until dropped.
      {"half-open connects", flood::FloodKind::kConnect, 50, "127.0.0.1", "127.0.0.1"},
      // Garbage from many ports at the IPv6 port: none of it may take the
      // few ports the bridge gives its guests.
      {"garbage over IPv6", flood::FloodKind::kGarbage, 200, "::1", "[::1]"},
      // CONNECT requests far faster than slots free up.
      {"a connect flood", flood::FloodKind::kConnect, 2000, "127.0.0.1", "127.0.0.1"},
  };
  auto dir = testing::TempDir("hostile-attacks");
  struct Run {
    Peer host, guest;
    int hostStatus = -1, guestStatus = -1;
    int64_t sent = 0;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < std::size(attacks); ++i)
    runs.push_back({Peer{dir, "host" + std::to_string(i)}, Peer{dir, "guest" + std::to_string(i)}});
  std::vector<std::future<void>> done;
  for (size_t i = 0; i < std::size(attacks); ++i) {
    done.push_back(std::async(std::launch::async, [&, i] {
      const Attack& a = attacks[i];
      Run& r = runs[i];
      const int port = FreePort();
      std::future<int> h = std::async(std::launch::async, [&] {
        return r.host.Run("", {"--host", std::to_string(port), "--frames", "900"});
      });
      if (!SaysSoon(r.host, h, "waiting for a guest")) return;
      flood::FloodSettings fs;
      fs.address = a.floodAddress;
      fs.port = static_cast<uint16_t>(port);
      fs.kind = a.kind;
      fs.rate = a.rate;
      fs.sources = 16;
      std::string error;
      auto attack = flood::UdpFlood::Start(fs, &error);
      if (!attack) return;
      // The attack is under way (every source has sent) before the guest comes.
      while (attack->Sent() < 32) std::this_thread::sleep_for(5ms);
      r.guestStatus = r.guest.Run(
          "", {"--join", std::string(a.joinAddress) + ":" + std::to_string(port), "--frames", "360"});
      attack->Stop();
      r.sent = attack->Sent();
      r.hostStatus = h.get();
    }));
  }
  for (auto& d : done) d.get();
  for (size_t i = 0; i < std::size(attacks); ++i) {
    SCOPED_TRACE(attacks[i].what);
    const Run& r = runs[i];
    ASSERT_EQ(r.hostStatus, 0) << r.host.Errors();
    ASSERT_EQ(r.guestStatus, 0) << r.guest.Errors();
    const long loadout = FirstOn(r.guest.Trace(), "2");
    EXPECT_GE(loadout, 0) << r.guest.Errors() << r.host.Errors();
    EXPECT_GE(FirstOn(r.host.Trace(), "2"), 0) << r.host.Errors();
    std::printf("[hostile] %s (%lld datagrams): the guest was in the loadout at its tick %ld\n",
                attacks[i].what, static_cast<long long>(r.sent), loadout);
  }
}

TEST(HostilePeer, AFloodDuringABoutLeavesItRunning) {
  const Attack attacks[] = {
      {"garbage", flood::FloodKind::kGarbage, 100000, "127.0.0.1", ""},
  };
  auto dir = testing::TempDir("hostile-bout");
  for (const Attack& a : attacks) {
    SCOPED_TRACE(a.what);
    Peer host{dir, std::string("host-") + flood::FloodKindName(a.kind)},
        guest{dir, std::string("guest-") + flood::FloodKindName(a.kind)};
    const int port = FreePort();
    std::future<int> h = std::async(std::launch::async, [&] {
      return host.Run(Start(150), {"--host", std::to_string(port), "--frames", "1200"});
    });
    std::future<int> g = std::async(std::launch::async, [&] {
      return guest.Run(Start(150), {"--join", "127.0.0.1:" + std::to_string(port), "--frames", "1200"});
    });
    // The flood runs from the host's bout tick 30 for 400 of its frames.
    auto boutLines = [&] {
      std::vector<std::string> bout;
      for (const std::string& l : host.Trace())
        if (JsonField(l, "screen") == "3") bout.push_back(l);
      return bout;
    };
    auto over = [&] { return h.wait_for(0s) == std::future_status::ready; };
    size_t from = 0;
    while (!over() && (from = boutLines().size()) < 30) std::this_thread::sleep_for(10ms);
    flood::FloodSettings fs;
    fs.port = static_cast<uint16_t>(port);
    fs.kind = a.kind;
    fs.rate = a.rate;
    fs.sources = 16;
    std::string error;
    auto attack = flood::UdpFlood::Start(fs, &error);
    ASSERT_TRUE(attack) << error;
    while (!over() && boutLines().size() < from + 400) std::this_thread::sleep_for(10ms);
    attack->Stop();
    ASSERT_EQ(h.get(), 0) << host.Errors();
    ASSERT_EQ(g.get(), 0) << guest.Errors();
    const auto bout = boutLines();
    ASSERT_GE(bout.size(), from + 400) << host.Errors();
    EXPECT_EQ(host.Errors().find("stopped answering"), std::string::npos) << host.Errors();
    // The bout went on: at least half the host's frames in the flood ran a tick
    // (a busy machine stalls some; before, the bout ended).
    const long t0 = std::stol(JsonField(JsonField(bout[from], "net"), "boutTick"));
    const long t1 = std::stol(JsonField(JsonField(bout[from + 399], "net"), "boutTick"));
    EXPECT_GE(t1 - t0, 200) << "bout ticks " << t0 << " to " << t1;
    std::printf("[hostile] %s at %d a second (%lld sent): bout ticks %ld to %ld over 400 host frames\n",
                a.what, a.rate, static_cast<long long>(attack->Sent()), t0, t1);
  }
}

TEST(HostilePeer, AWeaponOutsideTheCatalogueIsRefusedAndBothSidesSaySo) {
  // The program hosts and the test's link joins, and the other way round;
  // the link chooses category 0, index 127.
  for (bool programHosts : {true, false}) {
    SCOPED_TRACE(programHosts ? "the program hosts" : "the program joins");
    auto dir = testing::TempDir("hostile-weapon");
    Peer program{dir, programHosts ? "host" : "guest"};
    const int port = FreePort();
    std::unique_ptr<MatchLink> link;
    std::string error;
    if (!programHosts) {
      link = MatchLink::Host("127.0.0.1", static_cast<uint16_t>(port), RealIdentity("test host"), 1, &error);
      ASSERT_TRUE(link) << error;
    }
    std::future<int> run = std::async(std::launch::async, [&] {
      return program.Run(
          Start(120),
          {programHosts ? "--host" : "--join",
           programHosts ? std::to_string(port) : "127.0.0.1:" + std::to_string(port), "--frames", "400"});
    });
    if (programHosts) {
      ASSERT_TRUE(SaysSoon(program, run, "waiting for a guest")) << program.Errors();
      link = MatchLink::Join("127.0.0.1", static_cast<uint16_t>(port), RealIdentity("test guest"), &error);
      ASSERT_TRUE(link) << error;
    }
    net::MatchFlow flow(*link);
    bool chosen = false;
    const auto until = Clock::now() + 20s;
    while (flow.GetStage() != net::MatchFlow::Stage::kOver && Clock::now() < until) {
      flow.Update();
      if (!chosen && link->GetPhase() == MatchLink::Phase::kConnected) {
        flow.Choose(0, 127);
        flow.Ready();
        chosen = true;
      }
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(run.get(), 0) << program.Errors();
    EXPECT_EQ(link->GetEnding(), MatchLink::Ending::kChoiceRefused) << link->Notice();
    EXPECT_NE(link->Notice().find("refused this side's weapon"), std::string::npos) << link->Notice();
    EXPECT_NE(program.Errors().find(
                  "the other side chose a weapon this game does not have (category 0, index 127)"),
              std::string::npos)
        << program.Errors();
    // No bout began with it, and the program went back to the title.
    const auto trace = program.Trace();
    EXPECT_EQ(FirstOn(trace, "3"), -1);
    EXPECT_EQ(JsonField(trace.back(), "screen"), "1");
  }
}

// The bridge's work a frame has a bound: with its time up it passes on one
// batch and leaves the rest to the next frame. (ENet's side is a plain
// socket here, counting what arrives.)
TEST(HostilePeer, TheIpv6BridgeStopsWhenTheFramesTimeIsUp) {
  const int enet = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof at;
  ASSERT_EQ(bind(enet, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  getsockname(enet, reinterpret_cast<sockaddr*>(&at), &n);
  sockaddr_in6 listen{};
  listen.sin6_family = AF_INET6;
  listen.sin6_addr = in6addr_loopback;
  std::string error;
  auto bridge = net::Ipv6Bridge::ForGuests(listen, ntohs(at.sin_port), &error);
  ASSERT_TRUE(bridge) << error;
  const int guest = socket(AF_INET6, SOCK_DGRAM, 0);
  sockaddr_in6 to = listen;
  to.sin6_port = htons(bridge->Port());
  // A connection request (which earns the guest a port), then more.
  uint8_t request[52] = {0x8f, 0xff, 0, 0, 0x82, 0xff};
  constexpr int kMore = 150;
  sendto(guest, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  for (int i = 0; i < kMore; ++i) sendto(guest, "junk", 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  auto arrived = [&] {
    int count = 0;
    uint8_t buf[64];
    while (recv(enet, buf, sizeof buf, 0) > 0) ++count;
    return count;
  };
  bridge->Pump(Clock::now() - 1s);
  const int first = arrived();
  EXPECT_GT(first, 0);
  EXPECT_LE(first, 64);
  bridge->Pump(Clock::now() + 1s);
  EXPECT_EQ(first + arrived(), kMore + 1);
  close(guest);
  close(enet);
}

}  // namespace
}  // namespace varnel
