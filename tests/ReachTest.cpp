// Finding a path, in-process: two or more PathFinders and a real Lobby on a
// simulated network the test steps by hand (10 ms a step), where a "router"
// is a rule saying which datagrams get through. The real routers are in
// tests/netns/reach_nat.sh; this covers the finder's own rules: every
// candidate at once, the first answer wins, a stranger's port learnt from
// its probe, the bound, and the lobby's refusals and silence.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "lobby/Lobby.h"
#include "lobby/LobbyCodec.h"
#include "reach/Md5.h"
#include "reach/PathFinder.h"

namespace varnel::reach {
namespace {

using lobby::Endpoint;

Endpoint At(const char* s) {
  return *Endpoint::Parse(s);
}

std::string Hex(const std::array<uint8_t, 16>& d) {
  std::string s;
  for (uint8_t b : d) {
    s += "0123456789abcdef"[b >> 4];
    s += "0123456789abcdef"[b & 15];
  }
  return s;
}

TEST(ReachMd5, MatchesKnownDigests) {
  struct Case {
    std::string data;
    const char* hex;
  };
  for (const Case& c : std::vector<Case>{{"", "d41d8cd98f00b204e9800998ecf8427e"},
                                         {"a", "0cc175b9c0f1b6a831c399e269772661"},
                                         {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                                         {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                                         {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
                                         {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
                                         {"user:varnel:pass", "11bd443e5414a05b95d8f3923d770bd6"}})
    EXPECT_EQ(Hex(Md5(c.data)), c.hex) << c.data.size();
}

// A network of nodes by address. `through` decides whether a datagram gets
// through (a router's filter); `outside` rewrites a sender's address as a
// router would (a symmetric one: a new port per destination). Delivery is
// instant; time moves only by Run's steps.
struct SimNet {
  struct Datagram {
    Endpoint from, to;
    std::vector<uint8_t> bytes;
  };
  std::map<std::string, std::function<void(const Endpoint&, std::span<const uint8_t>)>> nodes;
  std::function<bool(const Datagram&)> through = [](const Datagram&) { return true; };
  std::function<Endpoint(const Endpoint& from, const Endpoint& to)> outside =
      [](const Endpoint& f, const Endpoint&) { return f; };
  std::map<std::string, std::string> inside;  // an outside address to its node
  std::deque<Datagram> queue;
  int64_t now = 0;

  PathFinder::Send SenderFor(const Endpoint& me) {
    return [this, me](const Endpoint& to, std::span<const uint8_t> b) {
      Endpoint from = outside(me, to);
      if (!(from == me)) inside[from.ToString()] = me.ToString();
      queue.push_back({from, to, std::vector<uint8_t>(b.begin(), b.end())});
    };
  }
  void Deliver() {
    for (int guard = 0; !queue.empty() && guard < 10000; ++guard) {
      Datagram d = queue.front();
      queue.pop_front();
      if (!through(d)) continue;
      std::string to = inside.count(d.to.ToString()) ? inside[d.to.ToString()] : d.to.ToString();
      if (auto n = nodes.find(to); n != nodes.end()) n->second(d.from, d.bytes);
    }
  }
};

const Endpoint kLobby = At("192.0.2.10:7350");
const Endpoint kHost = At("198.51.100.1:5000");
const Endpoint kHostLan = At("10.0.0.2:5000");
const Endpoint kGuest = At("203.0.113.7:6000");

struct Bed {
  SimNet net;
  lobby::Lobby lobbyRooms{lobby::LobbyLimits{}, std::nullopt,
                          [n = uint64_t(1)]() mutable { return n++ * 104729; }, [](const std::string&) {}};
  std::vector<std::unique_ptr<PathFinder>> finders;

  explicit Bed(bool withLobby = true) {
    if (withLobby)
      net.nodes[kLobby.ToString()] = [this](const Endpoint& from, std::span<const uint8_t> b) {
        auto answer = lobbyRooms.Handle(from, b, {net.now, 1766106000});
        if (answer) net.queue.push_back({kLobby, from, *answer});
      };
  }
  PathFinder& Add(const Endpoint& at, PathFinder::Role role, std::string code, std::vector<Endpoint> own) {
    PathFinder::Config c;
    c.lobby = kLobby;
    c.role = role;
    c.code = std::move(code);
    c.ownCandidates = std::move(own);
    c.nonce = 1000 + uint32_t(finders.size());
    finders.push_back(std::make_unique<PathFinder>(c, net.SenderFor(at)));
    PathFinder* f = finders.back().get();
    net.nodes[at.ToString()] = [this, f](const Endpoint& from, std::span<const uint8_t> b) {
      f->Receive(from, b, net.now);
    };
    return *f;
  }
  // Steps everyone 10 ms at a time until `done` or `ms` have passed.
  void Run(
      int ms, const std::function<bool()>& done = [] { return false; }) {
    for (int t = 0; t < ms && !done(); t += 10) {
      net.now += 10;
      for (auto& f : finders) f->Step(net.now);
      net.Deliver();
    }
  }
  std::string HostCode() {
    Run(2000, [&] { return !finders[0]->Code().empty(); });
    return finders[0]->Code();
  }
};

bool Found(const PathFinder& f, size_t peers = 1) {
  if (f.Peers().size() < peers) return false;
  for (const PeerPath& p : f.Peers())
    if (!p.chosen) return false;
  return true;
}

TEST(ReachPaths, EveryCandidateAtOnceAndTheFirstAnswerWins) {
  Bed bed;
  // The host's LAN address is no good from outside: nothing gets there.
  bed.net.through = [](const SimNet::Datagram& d) { return !(d.to == kHostLan); };
  PathFinder& host = bed.Add(kHost, PathFinder::Role::kHost, "", {kHostLan});
  std::string code = bed.HostCode();
  ASSERT_FALSE(code.empty());
  PathFinder& guest = bed.Add(kGuest, PathFinder::Role::kGuest, code, {At("10.1.0.2:6000")});
  bed.Run(3000, [&] { return Found(host) && Found(guest); });
  ASSERT_TRUE(Found(guest));
  ASSERT_TRUE(Found(host));
  EXPECT_EQ(*guest.Peers()[0].chosen, kHost);
  EXPECT_EQ(guest.Peers()[0].kind, PathKind::kPunched);  // the address the lobby saw
  EXPECT_EQ(*host.Peers()[0].chosen, kGuest);
  // Within one probe round of the host learning of the guest (a poll each 500 ms).
  EXPECT_LE(host.Peers()[0].foundMs - host.Peers()[0].startedMs, 100);
}

TEST(ReachPaths, AJoinersOwnAddressAnsweringIsDirect) {
  Bed bed;
  PathFinder& host = bed.Add(kHost, PathFinder::Role::kHost, "", {kHostLan});
  std::string code = bed.HostCode();
  // Both in one LAN: only the LAN addresses reach each other.
  const Endpoint guestLan = At("10.0.0.3:6000");
  bed.net.through = [&](const SimNet::Datagram& d) {
    return d.to == kLobby || d.from == kLobby || d.to == kHostLan || d.to == guestLan;
  };
  // Towards a LAN address each sends from its own.
  bed.net.outside = [&](const Endpoint& from, const Endpoint& to) {
    if (to.address[0] != 10) return from;
    return from == kHost ? kHostLan : from == kGuest ? guestLan : from;
  };
  PathFinder& guest = bed.Add(kGuest, PathFinder::Role::kGuest, code, {guestLan});
  bed.Run(3000, [&] { return Found(host) && Found(guest); });
  ASSERT_TRUE(Found(guest));
  EXPECT_EQ(*guest.Peers()[0].chosen, kHostLan);
  EXPECT_EQ(guest.Peers()[0].kind, PathKind::kDirect);
}

TEST(ReachPaths, ASymmetricRoutersNewPortIsLearntFromItsProbe) {
  Bed bed;
  PathFinder& host = bed.Add(kHost, PathFinder::Role::kHost, "", {});
  std::string code = bed.HostCode();
  // The guest's router: its own port for each destination, and only what
  // answers a destination it sent to gets back in.
  const Endpoint towardsHost = At("203.0.113.7:6001");
  bed.net.outside = [&](const Endpoint& from, const Endpoint& to) {
    return from == kGuest && to == kHost ? towardsHost : from;
  };
  bed.net.through = [&](const SimNet::Datagram& d) { return !(d.to == kGuest && d.from == kHost); };
  PathFinder& guest = bed.Add(kGuest, PathFinder::Role::kGuest, code, {});
  bed.Run(3000, [&] { return Found(host) && Found(guest); });
  ASSERT_TRUE(Found(host));
  ASSERT_TRUE(Found(guest));
  EXPECT_EQ(*host.Peers()[0].chosen, towardsHost);
  EXPECT_EQ(*guest.Peers()[0].chosen, kHost);
}

TEST(ReachPaths, HostTellsSpectatorsApartAndFindsEach) {
  Bed bed;
  PathFinder& host = bed.Add(kHost, PathFinder::Role::kHost, "", {});
  std::string code = bed.HostCode();
  bed.Add(kGuest, PathFinder::Role::kGuest, code, {});
  for (int i = 0; i < 8; ++i) {
    std::string at = "203.0.113." + std::to_string(20 + i) + ":7000";
    bed.Add(At(at.c_str()), PathFinder::Role::kSpectator, code, {});
  }
  bed.Run(5000, [&] { return Found(host, 9); });
  ASSERT_TRUE(Found(host, 9));
  int spectators = 0;
  for (const PeerPath& p : host.Peers()) spectators += p.role == lobby::Role::kSpectator;
  EXPECT_EQ(spectators, 8);
  for (size_t i = 1; i < bed.finders.size(); ++i) EXPECT_TRUE(Found(*bed.finders[i])) << i;
}

TEST(ReachPaths, NoPathGivesUpAtTheBoundAndTheLobbysWordEndsIt) {
  {
    Bed bed;
    PathFinder& host = bed.Add(kHost, PathFinder::Role::kHost, "", {});
    std::string code = bed.HostCode();
    bed.net.through = [](const SimNet::Datagram& d) { return d.to == kLobby || d.from == kLobby; };
    PathFinder& guest = bed.Add(kGuest, PathFinder::Role::kGuest, code, {});
    bed.Run(2990);
    ASSERT_EQ(guest.Peers().size(), 1u);
    EXPECT_FALSE(guest.Peers()[0].gaveUp);
    bed.Run(30);
    EXPECT_TRUE(guest.Peers()[0].gaveUp);  // 3 s of probing, and no relay to wait for
    EXPECT_FALSE(guest.Peers()[0].chosen);
    bed.Run(1000);
    ASSERT_EQ(host.Peers().size(), 1u);
    EXPECT_TRUE(host.Peers()[0].gaveUp);
  }
  {
    Bed bed;
    PathFinder& guest = bed.Add(kGuest, PathFinder::Role::kGuest, "KXRTQM", {});
    bed.Run(1000, [&] { return !guest.Failure().empty(); });
    EXPECT_EQ(guest.Failure(), "the lobby refused: no room has that code (or it expired)");
  }
  {
    Bed bed(false);  // nobody at the lobby's address
    PathFinder& host = bed.Add(kHost, PathFinder::Role::kHost, "", {});
    bed.Run(9990);
    EXPECT_TRUE(host.Failure().empty());
    bed.Run(20);
    EXPECT_EQ(host.Failure(), "no answer from the lobby at 192.0.2.10:7350");
  }
}

}  // namespace
}  // namespace varnel::reach
