#pragma once

// The lobby's messages. Each travels alone in one UDP datagram: "VL", the
// protocol version, the type, then its fields little-endian. A request is
// always padded to kRequestBytes and no answer is longer, so the lobby can
// never be used to send more to a forged address than it was sent.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lobby/Endpoint.h"

namespace varnel::lobby {

inline constexpr uint8_t kLobbyVersion = 1;
inline constexpr size_t kRequestBytes = 256;
inline constexpr size_t kMaxCandidates = 4;  // a peer's own: local and mapped addresses
inline constexpr size_t kMaxPeersPerAnswer = 2;
inline constexpr size_t kMaxCredentialBytes = 64;

enum class LobbyType : uint8_t {
  kCreate = 1,   // host: make me a room
  kJoin,         // guest or spectator: let me into a room
  kPoll,         // host: who joined since the n-th peer (keeps the room used)
  kClose,        // host: the match is over
  kRoom = 0x81,  // to a host: its room
  kJoined,       // to a joiner: the host's candidates
  kPeers,        // to a host: peers that joined
  kRefused,      // to anyone: why not
  kClosed,       // to a host: the room is gone
};

enum class Role : uint8_t { kGuest = 1, kSpectator };

enum class RefuseReason : uint8_t {
  kUnknownRoom = 1,  // no such code, or it expired
  kRoomFull,         // the guest's seat is taken or the spectators' are
  kLobbyFull,        // no room for another room
  kTooManyRooms,     // this address hosts enough rooms already
  kBadToken,         // a host's request without the room's token
};

// The TURN relay the peers may use, with credentials made for this peer.
struct Relay {
  Endpoint server;
  std::string username;
  std::string password;
  friend bool operator==(const Relay&, const Relay&) = default;
};

struct Create {
  uint32_t nonce = 0;
  std::vector<Endpoint> candidates;
  friend bool operator==(const Create&, const Create&) = default;
};
struct Join {
  uint32_t nonce = 0;
  std::string code;
  Role role = Role::kGuest;
  std::vector<Endpoint> candidates;
  friend bool operator==(const Join&, const Join&) = default;
};
struct Poll {
  uint32_t nonce = 0;
  std::string code;
  uint64_t token = 0;
  uint8_t known = 0;  // peers the host has already
  friend bool operator==(const Poll&, const Poll&) = default;
};
struct Close {
  uint32_t nonce = 0;
  std::string code;
  uint64_t token = 0;
  friend bool operator==(const Close&, const Close&) = default;
};
struct Room {
  uint32_t nonce = 0;
  std::string code;
  uint64_t token = 0;
  Endpoint seen;             // the host's address as the lobby saw it
  uint16_t idleSeconds = 0;  // the room goes after this long without a poll or join
  std::optional<Relay> relay;
  friend bool operator==(const Room&, const Room&) = default;
};
struct Joined {
  uint32_t nonce = 0;
  std::string code;
  Role role = Role::kGuest;
  uint8_t index = 0;  // this peer's place among the room's joiners
  Endpoint seen;
  std::vector<Endpoint> host;  // as the lobby saw it first, then its own
  std::optional<Relay> relay;
  friend bool operator==(const Joined&, const Joined&) = default;
};
struct PeerEntry {
  uint8_t index = 0;
  Role role = Role::kGuest;
  std::vector<Endpoint> candidates;  // as the lobby saw it first, then its own
  friend bool operator==(const PeerEntry&, const PeerEntry&) = default;
};
struct Peers {
  uint32_t nonce = 0;
  std::string code;
  uint8_t total = 0;  // peers the room has had so far
  std::vector<PeerEntry> peers;
  friend bool operator==(const Peers&, const Peers&) = default;
};
struct Refused {
  uint32_t nonce = 0;
  RefuseReason reason = RefuseReason::kUnknownRoom;
  friend bool operator==(const Refused&, const Refused&) = default;
};
struct Closed {
  uint32_t nonce = 0;
  std::string code;
  friend bool operator==(const Closed&, const Closed&) = default;
};

using LobbyMessage = std::variant<Create, Join, Poll, Close, Room, Joined, Peers, Refused, Closed>;

}  // namespace varnel::lobby
