// Fuzzes the lobby's decoder, the door for every datagram the lobby gets
// from anyone and for the lobby's answers into the game. A datagram it takes
// must be exactly what encoding the decoded message writes (one spelling per
// message), and the lobby fed it must answer no more bytes than it was sent.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lobby/Lobby.h"
#include "lobby/LobbyCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnel::lobby;
  std::span<const uint8_t> datagram(data, size);
  LobbyDrop why = LobbyDrop::kCount;
  auto m = LobbyCodec::Decode(datagram, &why);
  if (!m) {
    if (why == LobbyDrop::kCount) std::abort();  // a drop must say why
  } else if (LobbyCodec::Encode(*m) != std::vector<uint8_t>(data, data + size)) {
    std::abort();
  }
  // A lobby with a room whose code the corpus uses, so joins and polls reach
  // a room and not only the refusal.
  static uint64_t next = 0;
  next = 0;
  Lobby lobby(
      LobbyLimits{}, RelayConfig{*Endpoint::Parse("192.0.2.1:3478"), "secret", 600}, [] { return next++; },
      [](const std::string&) {});
  Endpoint host = *Endpoint::Parse("198.51.100.1:4000");
  Endpoint peer = *Endpoint::Parse("203.0.113.9:5000");
  lobby.Handle(host, LobbyCodec::Encode(Create{1, {}}), {0, 0});
  auto answer = lobby.Handle(peer, datagram, {10, 0});
  if (answer && answer->size() > size) std::abort();
  return 0;
}
