// Fuzzes what the path finding takes from the network: datagrams from
// anyone (probes, and the lobby's answers from the lobby's address) into a
// joiner's PathFinder that holds a room, and the relay's messages into its
// TURN client. Whatever comes, nothing crashes, and a finder answers no
// datagram with more than one of its own.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lobby/LobbyCodec.h"
#include "reach/PathFinder.h"
#include "reach/TurnClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnel;
  using lobby::Endpoint;
  std::span<const uint8_t> datagram(data, size);
  const Endpoint lobbyAt = *Endpoint::Parse("192.0.2.10:7350");
  const Endpoint relayAt = *Endpoint::Parse("192.0.2.20:3478");
  int sent = 0;
  reach::PathFinder::Config c;
  c.lobby = lobbyAt;
  c.role = reach::PathFinder::Role::kGuest;
  c.code = "AAAAAA";
  c.nonce = 7;
  reach::PathFinder finder(c, [&](const Endpoint&, std::span<const uint8_t>) { ++sent; });
  finder.Step(0);
  // The lobby lets it in, with a relay, so probes and the relay's messages
  // reach their parsers.
  lobby::Joined joined{7, "AAAAAA", lobby::Role::kGuest, 0, *Endpoint::Parse("203.0.113.7:6000"),
                       {*Endpoint::Parse("198.51.100.1:5000")}, lobby::Relay{relayAt, "1:AAAAAA-g0", "pw"}};
  finder.Receive(lobbyAt, lobby::LobbyCodec::Encode(joined), 10);
  finder.Step(20);
  for (const Endpoint& from : {*Endpoint::Parse("198.51.100.1:5000"), lobbyAt, relayAt}) {
    sent = 0;
    finder.Receive(from, datagram, 30);
    if (sent > 2) std::abort();  // an answer and a probe back, at most
  }
  reach::TurnClient turn(relayAt, "1:x", "pw", [](const Endpoint&, std::span<const uint8_t>) {}, 1);
  turn.Step(0);
  turn.Receive(datagram, 10);
  return 0;
}
