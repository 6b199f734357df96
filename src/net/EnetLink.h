#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace varnel::net {

// A UDP endpoint over ENet: a host that listens for peers, or a guest that
// connects to one. Reliable messages go on one channel; bout inputs go
// unsequenced on another, since each repeats what an earlier one lost. Peers
// are named by small ids; every call returns at once.
//
// A host is open to anyone, so it guards its peer slots: a connection that
// has not completed ENet's handshake within kHalfOpenLimit is dropped, and
// when every slot is taken a new connection request pushes out the oldest
// peer that is not the match's (half-open ones first). Poll reads the socket
// until it is empty or the caller's time is up, so a flood cannot leave the
// match's own datagrams waiting behind it.
class EnetLink {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Channel : uint8_t { kReliable = 0, kInputs = 1 };
  static constexpr size_t kMaxPeersHosted = 32;
  static constexpr auto kHalfOpenLimit = std::chrono::milliseconds(1500);

  struct Event {
    enum class Kind { kNone, kConnected, kReceived, kDisconnected } kind = Kind::kNone;
    uint32_t peer = 0;
    uint16_t port = 0;  // the peer's UDP port
    std::vector<uint8_t> data;
  };

  // Listens on PORT at ADDRESS (empty: every interface).
  static std::unique_ptr<EnetLink> Listen(const std::string& address, uint16_t port, std::string* error);
  // Starts connecting to HOST:PORT (a name is looked up); peer id 1.
  // From LOCALPORT when given (a port whose router mapping or punched hole
  // the match is to use), else any.
  static std::unique_ptr<EnetLink> Connect(const std::string& host, uint16_t port, std::string* error,
                                           uint16_t localPort = 0);
  ~EnetLink();
  EnetLink(const EnetLink&) = delete;
  EnetLink& operator=(const EnetLink&) = delete;

  // The next event, or kNone once the socket is empty or `until` has passed
  // (what is left waits for the next call).
  Event Poll(Clock::time_point until);
  Event Poll() { return Poll(Clock::time_point{}); }
  void Send(uint32_t peer, std::span<const uint8_t> bytes, Channel channel);
  // Sends what is queued now instead of at the next Poll.
  void Flush();
  // Ends a peer's link once what is queued to it is sent.
  void DisconnectLater(uint32_t peer);
  // Drops a peer at once, without a word.
  void Drop(uint32_t peer);
  // The match's peer: never pushed out for a newcomer.
  void Keep(uint32_t peer) { kept_ = peer; }
  int RoundTripMs(uint32_t peer) const;
  // The peer's UDP port as this side sees it (0 if unknown).
  uint16_t PeerPort(uint32_t peer) const;
  uint16_t Port() const;
  // Peer slots not free now (any state).
  size_t SlotsInUse() const;
  // Whether a datagram asks for a new connection: its header names no peer
  // and its first command is CONNECT.
  static bool ConnectRequest(const uint8_t* data, size_t size);

 private:
  explicit EnetLink(_ENetHost* host, bool hosting);
  _ENetPeer* Find(uint32_t peer) const;
  static void Tune(_ENetPeer* peer);
  static int Intercept(_ENetHost* host, _ENetEvent* event);
  void Sweep(Clock::time_point now);
  void MakeRoom();
  void Reset(_ENetPeer* peer);
  bool Readable() const;

  // When each slot's current occupant arrived, told apart by its connect id.
  struct Slot {
    uint32_t connectId = 0;
    Clock::time_point since;
  };

  _ENetHost* host_;
  bool hosting_;
  uint32_t nextId_ = 1;
  uint32_t kept_ = 0;
  std::vector<Slot> slots_;
  std::deque<Event> queued_;  // peers the app knew that were pushed out
  Clock::time_point swept_;
};

}  // namespace varnel::net
