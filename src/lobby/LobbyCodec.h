#pragma once

// Lobby messages to datagrams and back. Decode is the one door for bytes from
// the network into the lobby (and the lobby's answers into the game): every
// length, count, code and field is checked, and a datagram has exactly one
// spelling per message, so anything else is dropped.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "lobby/LobbyMessages.h"

namespace varnel::lobby {

enum class LobbyDrop : uint8_t {
  kSize,    // not a request's size, or longer than any answer
  kHeader,  // not "VL" and this version
  kType,    // no such message
  kLayout,  // fields cut short, or bytes left over
  kField,   // a count, code, role, reason or address out of range
  kCount
};

class LobbyCodec {
 public:
  static constexpr size_t kMaxDatagram = kRequestBytes;

  static std::vector<uint8_t> Encode(const LobbyMessage& message);
  static std::optional<LobbyMessage> Decode(std::span<const uint8_t> datagram, LobbyDrop* why = nullptr);
  static bool IsRequest(const LobbyMessage& message) { return message.index() < 4; }
};

}  // namespace varnel::lobby
