// The varnel-lobby program on 127.0.0.1: its options, a room's life as its
// log tells it, and what it does with garbage, floods, and expired or
// unknown codes. Peers sit on distinct loopback addresses (127.0.0.x), so the
// per-address limits see them as different hosts.
#include <gtest/gtest.h>

#include <random>

#include "lobby/LobbyCodec.h"
#include "lobby/RoomCode.h"
#include "support/ChildProcess.h"
#include "support/RunGame.h"
#include "support/UdpPeer.h"

namespace varnel::lobby {
namespace {

using testing::ChildProcess;
using testing::UdpPeer;

struct RunningLobby {
  explicit RunningLobby(std::vector<std::string> extra) : process(Args(extra)) {
    std::smatch m = process.WaitFor("listening on 127\\.0\\.0\\.1:([0-9]+), no relay");
    port = m.empty() ? 0 : uint16_t(std::stoi(m[1].str()));
  }
  static std::vector<std::string> Args(std::vector<std::string> extra) {
    extra.insert(extra.begin(), {VARNEL_LOBBY_EXE, "--listen", "127.0.0.1:0"});
    return extra;
  }
  // Sends a request until its answer (the one with its nonce) comes, as the
  // game does: a datagram may be lost when the lobby's socket is full.
  std::optional<LobbyMessage> Ask(const UdpPeer& peer, const LobbyMessage& m) {
    auto nonce = [](const LobbyMessage& x) { return std::visit([](const auto& y) { return y.nonce; }, x); };
    for (int tries = 0; tries < 20; ++tries) {
      peer.SendTo(port, LobbyCodec::Encode(m));
      while (auto answer = peer.Receive(500)) {
        auto decoded = LobbyCodec::Decode(*answer);
        if (decoded && nonce(*decoded) == nonce(m)) return decoded;
      }
    }
    return std::nullopt;
  }
  ChildProcess process;
  uint16_t port = 0;
};

template <class T>
T As(const std::optional<LobbyMessage>& m) {
  EXPECT_TRUE(m && std::holds_alternative<T>(*m)) << (m ? int(m->index()) : -1);
  return m && std::holds_alternative<T>(*m) ? std::get<T>(*m) : T{};
}

TEST(LobbyProgram, OptionsHelpAndRefusals) {
  struct Case {
    std::string args;
    int status;
  };
  for (const Case& c : std::vector<Case>{{"--help", 0},
                                         {"--bogus", 2},
                                         {"--listen", 2},
                                         {"--listen nowhere:1", 2},
                                         {"--rate 0", 2},
                                         {"--idle-seconds 1x", 2},
                                         {"--relay 127.0.0.1:3478", 2},  // without its secret
                                         {"--relay 127.0.0.1:3478 --relay-secret-file /nonexistent", 1}}) {
    std::string cmd = testing::ShellQuote(VARNEL_LOBBY_EXE) + " " + c.args + " >/dev/null 2>&1";
    int raw = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << c.args;
  }
}

TEST(LobbyProgram, IntroducesPeersByTheAddressesItSawAndLogsEachRoomEvent) {
  RunningLobby lobby({"--idle-seconds", "2"});
  ASSERT_NE(lobby.port, 0);
  UdpPeer host("127.0.0.1"), guest("127.0.0.2"), watcher("127.0.0.3");
  Room room = As<Room>(lobby.Ask(host, Create{1, {*Endpoint::Parse("10.0.0.2:7000")}}));
  ASSERT_TRUE(IsRoomCode(room.code));
  EXPECT_EQ(room.seen.ToString(), host.Name());
  Joined joined = As<Joined>(lobby.Ask(guest, Join{2, room.code, Role::kGuest, {}}));
  ASSERT_EQ(joined.host.size(), 2u);
  EXPECT_EQ(joined.host[0].ToString(), host.Name());
  EXPECT_EQ(joined.host[1].ToString(), "10.0.0.2:7000");
  As<Joined>(lobby.Ask(watcher, Join{3, room.code, Role::kSpectator, {}}));
  Peers peers = As<Peers>(lobby.Ask(host, Poll{4, room.code, room.token, 0}));
  ASSERT_EQ(peers.peers.size(), 2u);
  EXPECT_EQ(peers.peers[0].candidates[0].ToString(), guest.Name());
  EXPECT_EQ(peers.peers[1].candidates[0].ToString(), watcher.Name());
  EXPECT_EQ(As<Closed>(lobby.Ask(host, Close{5, room.code, room.token})).code, room.code);
  for (std::string line : {"room " + room.code + " created by " + host.Name(),
                           "room " + room.code + ": guest 0 joined from " + guest.Name(),
                           "room " + room.code + ": spectator 1 joined from " + watcher.Name(),
                           "room " + room.code + ": closed by its host"})
    EXPECT_FALSE(lobby.process.WaitFor(std::regex_replace(line, std::regex("[.\\[\\]]"), "\\$&")).empty())
        << line;
  EXPECT_EQ(lobby.process.Stop(), 0);
  EXPECT_FALSE(lobby.process.WaitFor(" stopped$").empty());
}

TEST(LobbyProgram, ExpiredAndUnknownCodesAreRefused) {
  RunningLobby lobby({"--idle-seconds", "1"});
  UdpPeer host("127.0.0.1"), guest("127.0.0.2");
  Room room = As<Room>(lobby.Ask(host, Create{1, {}}));
  // Its log says when it went; nobody used it in between.
  EXPECT_FALSE(lobby.process.WaitFor("room " + room.code + ": expired after 1 s unused").empty());
  EXPECT_EQ(As<Refused>(lobby.Ask(guest, Join{2, room.code, Role::kGuest, {}})).reason,
            RefuseReason::kUnknownRoom);
  EXPECT_EQ(As<Refused>(lobby.Ask(host, Poll{3, room.code, room.token, 0})).reason,
            RefuseReason::kUnknownRoom);
  std::string other = room.code == "KXRTQM" ? "KXRTQN" : "KXRTQM";
  EXPECT_EQ(As<Refused>(lobby.Ask(guest, Join{4, other, Role::kSpectator, {}})).reason,
            RefuseReason::kUnknownRoom);
}

TEST(LobbyProgram, GarbageGetsNoAnswerAndAFloodIsHeldToTheRate) {
  RunningLobby lobby({"--rate", "20", "--summary-seconds", "1"});
  UdpPeer host("127.0.0.1"), flooder("127.0.0.5"), bystander("127.0.0.6");
  std::mt19937 random(28);
  std::vector<std::vector<uint8_t>> garbage = {
      {},
      std::vector<uint8_t>(3000, 'V'),
      LobbyCodec::Encode(Refused{9, RefuseReason::kBadToken}),  // an answer sent to the lobby
      LobbyCodec::Encode(Room{9, "KXRTQM", 1, *Endpoint::Parse("1.2.3.4:5"), 600, std::nullopt}),
  };
  std::vector<uint8_t> bent = LobbyCodec::Encode(Create{9, {}});
  bent.back() = 1;  // padding that is not zero
  garbage.push_back(bent);
  for (int i = 0; i < 20; ++i) {
    std::vector<uint8_t> g(random() % 300);
    for (uint8_t& b : g) b = uint8_t(random());
    if (g.size() > 4 && i % 2) g[0] = 'V', g[1] = 'L', g[2] = kLobbyVersion, g[3] = uint8_t(1 + random() % 4);
    garbage.push_back(g);
  }
  for (const auto& g : garbage) host.SendTo(lobby.port, g);
  // The lobby answers in order: the first answer is the real request's.
  host.SendTo(lobby.port, LobbyCodec::Encode(Create{77, {}}));
  auto first = host.Receive();
  ASSERT_TRUE(first);
  Room room = As<Room>(LobbyCodec::Decode(*first));
  EXPECT_EQ(room.nonce, 77u);
  EXPECT_FALSE(lobby.process.WaitFor("[0-9]+ malformed").empty());

  size_t floodStart = lobby.process.Lines().size();
  for (int i = 0; i < 2000; ++i)
    flooder.SendTo(lobby.port, LobbyCodec::Encode(Join{uint32_t(i), room.code, Role::kSpectator, {}}));
  // Someone else is still served, and the flood itself was cut.
  EXPECT_EQ(As<Joined>(lobby.Ask(bystander, Join{1, room.code, Role::kGuest, {}})).role, Role::kGuest);
  EXPECT_FALSE(lobby.process.WaitFor("[1-9][0-9]* over the rate limit", nullptr, floodStart).empty());
  int answers = 0;
  while (flooder.Receive(0)) ++answers;
  EXPECT_GT(answers, 0);
  EXPECT_LT(answers, 2000);
  // The flood's one address holds one spectator's seat, however often it asks.
  EXPECT_EQ(As<Peers>(lobby.Ask(host, Poll{78, room.code, room.token, 0})).total, 2);
}

}  // namespace
}  // namespace varnel::lobby
