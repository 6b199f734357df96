#pragma once

// Finds a path to the other side of a match through the lobby, on the socket
// the match will use (so the router's mappings the finding makes are the
// match's). It owns no socket: the owner hands it every datagram that came
// (it takes the lobby's answers and the probes) and sends what it asks. A
// step at a time, never blocking, so it can run in the frame loop.
//
// The host asks for a room and polls for who joined; a guest or a spectator
// joins by code. Then each side sends a probe to every candidate of the other
// at once (its LAN addresses, its router mapping, the address the lobby saw)
// every 100 ms; a probe is answered with its nonce, and the first candidate
// whose answer comes back is the path. A probe from an address not among the
// candidates (a symmetric router's new port) becomes a candidate too.
//
// When the lobby hands out a relay, a joiner allocates an address on it at
// once and tells the lobby (so the host learns it at its next poll). The host
// probes that relayed address only once no direct candidate answered within
// the bound: the relay carries the probe to the joiner, whose answer goes
// back the same way, and the relay is the path. So only joiners hold relay
// allocations, and one side's is enough whatever the routers on both sides.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lobby/LobbyMessages.h"
#include "reach/TurnClient.h"

namespace varnel::reach {

enum class PathKind { kDirect, kMapped, kPunched, kRelayed };
const char* PathKindName(PathKind k);

struct PeerPath {
  uint8_t index = 0;  // 255: the host, as a guest or spectator sees it
  lobby::Role role = lobby::Role::kGuest;
  std::vector<lobby::Endpoint> candidates;
  std::optional<lobby::Endpoint> chosen;
  PathKind kind = PathKind::kPunched;
  int64_t startedMs = 0;
  int64_t foundMs = 0;
  int64_t lastProbeMs = -1'000'000;
  bool directGaveUp = false;  // no direct answer within the bound: only the relay is left
  bool gaveUp = false;        // nor through the relay
  bool theyHaveMapping = false;
  bool viaRelay = false;  // this side must send through its TURN allocation to reach `chosen`
  bool askedBy = false;   // a probe of theirs came: they know a way to us
};

class PathFinder {
 public:
  enum class Role { kHost, kGuest, kSpectator };
  using Send = std::function<void(const lobby::Endpoint&, std::span<const uint8_t>)>;

  struct Config {
    lobby::Endpoint lobby;
    Role role = Role::kHost;
    std::string code;                            // to join
    std::vector<lobby::Endpoint> ownCandidates;  // the router mapping first, then the LAN addresses
    bool haveMapping = false;                    // the first own candidate is a router mapping
    int punchBoundMs = 3000;                     // then a relay is the way
    int lobbyBoundMs = 10000;                    // no answer from the lobby this long: it is not there
    uint32_t nonce = 1;                          // random, per finder
    bool useRelay = true;                        // a joiner allocates on the lobby's relay
  };

  PathFinder(Config config, Send send);

  // True when the datagram was the finder's.
  bool Receive(const lobby::Endpoint& from, std::span<const uint8_t> datagram, int64_t nowMs);
  void Step(int64_t nowMs);
  // A router mapping that came after the start: a candidate from now on,
  // told to the lobby again (the host learns it at its next poll).
  void SetMapping(const lobby::Endpoint& external);
  // The host tells the lobby the room is done.
  void CloseRoom();

  const std::string& Code() const { return code_; }
  uint64_t Token() const { return token_; }
  const std::vector<PeerPath>& Peers() const { return peers_; }
  // Set when the lobby refused or never answered; the finder then stops.
  const std::string& Failure() const { return failure_; }
  std::optional<lobby::Relay> Relay() const { return relay_; }
  std::optional<lobby::Endpoint> Seen() const { return seen_; }

  // The joiner's relay, while it has one; data for the match through it.
  const TurnClient* Turn() const { return turn_.get(); }
  void SendRelayed(const lobby::Endpoint& peer, std::span<const uint8_t> data);
  // Where data that came through the relay and is not the finder's goes.
  void OnRelayed(std::function<void(const lobby::Endpoint&, std::span<const uint8_t>)> f) {
    onRelayed_ = std::move(f);
  }
  // The relay is not wanted (a direct path won) or the match is over.
  void ReleaseRelay();

  static bool IsProbe(std::span<const uint8_t> datagram);

 private:
  void Punch(PeerPath& peer, int64_t nowMs);
  void AnswerProbe(const lobby::Endpoint& from, std::span<const uint8_t> d, int64_t nowMs, bool viaRelay);
  bool IsRelayCandidate(const lobby::Endpoint& e) const;
  void SendLobby(const lobby::LobbyMessage& m);
  std::vector<uint8_t> Probe(uint8_t kind, uint32_t nonce) const;

  Config config_;
  Send send_;
  std::string code_;
  uint64_t token_ = 0;
  std::optional<lobby::Endpoint> seen_;
  std::optional<lobby::Relay> relay_;
  std::vector<PeerPath> peers_;
  uint8_t myIndex_ = 255;
  std::string failure_;
  int64_t startMs_ = -1;
  int64_t lastLobbyMs_ = -1'000'000;
  int64_t lastAnswerMs_ = -1;
  bool joined_ = false;
  uint32_t lobbyNonce_ = 0;
  std::unique_ptr<TurnClient> turn_;
  bool relayTold_ = false;
  std::function<void(const lobby::Endpoint&, std::span<const uint8_t>)> onRelayed_;
};

}  // namespace varnel::reach
