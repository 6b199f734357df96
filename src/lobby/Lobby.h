#pragma once

// The lobby's rooms, without sockets: one datagram in, at most one answer
// out, so tests drive it with their own clock. A host asks for a room and
// gets a code and a token; a guest (one seat) or spectators join by code and
// get the host's candidates; the host polls for who joined, and each poll or
// join keeps the room used. The lobby only introduces: the peers then talk to
// each other, or through the TURN relay whose credentials it hands out.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "lobby/LobbyCodec.h"
#include "lobby/RateLimiter.h"

namespace varnel::lobby {

struct LobbyLimits {
  size_t maxRooms = 10000;
  size_t maxSpectators = 16;       // a room's spectators; it has one guest seat besides
  size_t roomsPerAddress = 4;      // live rooms one address may host
  int64_t idleSeconds = 600;       // a room unused this long goes
  double datagramsPerSecond = 20;  // per sending address
  double datagramBurst = 40;
  size_t maxAddresses = 65536;  // addresses the rate limit remembers
};

struct RelayConfig {
  Endpoint server;
  std::string secret;  // coturn's static-auth-secret
  int64_t ttlSeconds = 3600;
};

struct LobbyTime {
  int64_t monotonicMs = 0;
  int64_t unixSeconds = 0;  // for the relay credentials' expiry
};

// Datagrams not answered, by why; the server logs them as a sum now and then
// rather than one line each, so a flood cannot flood the log.
struct LobbyCounts {
  int64_t malformed = 0;
  int64_t limited = 0;
  int64_t refused = 0;
  int64_t answered = 0;
};

class Lobby {
 public:
  using Random = std::function<uint64_t()>;
  using Log = std::function<void(const std::string&)>;

  Lobby(const LobbyLimits& limits, std::optional<RelayConfig> relay, Random random, Log log);

  std::optional<std::vector<uint8_t>> Handle(const Endpoint& from, std::span<const uint8_t> datagram,
                                             const LobbyTime& now);
  // Removes the rooms unused for the idle time; the server calls it every second.
  void Expire(const LobbyTime& now);

  size_t Rooms() const { return rooms_.size(); }
  const LobbyCounts& Counts() const { return counts_; }

 private:
  struct Member {
    Endpoint seen;
    uint32_t nonce = 0;
    Role role = Role::kGuest;
    std::vector<Endpoint> candidates;  // seen first
  };
  struct RoomState {
    std::string code;
    uint64_t token = 0;
    Endpoint host;
    uint32_t nonce = 0;
    std::vector<Endpoint> hostCandidates;  // seen first
    std::vector<Member> members;
    int64_t lastUsedMs = 0;
  };

  LobbyMessage OnCreate(const Endpoint& from, const Create& m, const LobbyTime& now);
  LobbyMessage OnJoin(const Endpoint& from, const Join& m, const LobbyTime& now);
  LobbyMessage OnPoll(const Poll& m, const LobbyTime& now);
  LobbyMessage OnClose(const Close& m);
  std::optional<Relay> RelayFor(const std::string& name, const LobbyTime& now) const;
  void Remove(const std::string& code);
  LobbyMessage Refuse(uint32_t nonce, RefuseReason reason);

  LobbyLimits limits_;
  std::optional<RelayConfig> relay_;
  Random random_;
  Log log_;
  RateLimiter limiter_;
  std::unordered_map<std::string, RoomState> rooms_;
  std::unordered_map<std::string, size_t> roomsByHost_;     // by Endpoint::HostKey
  std::unordered_map<std::string, std::string> byRequest_;  // a create's sender and nonce to its code
  LobbyCounts counts_;
};

}  // namespace varnel::lobby
