#include "net/EnetLink.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <poll.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace varnel::net {

namespace {

constexpr size_t kChannels = 2;
// Nothing this game sends comes near these; they bound what a peer can make
// ENet hold for it.
constexpr size_t kMaxPacket = 1024;
constexpr size_t kMaxWaiting = 64 * 1024;
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
constexpr int kReceiveBuffer = 4 << 20;

// The link whose host ENet is servicing on this thread, for the intercept.
thread_local EnetLink* servicing = nullptr;

// ENet's global set-up, once for the program.
bool InitialiseEnet() {
  static const bool ok = [] {
    if (enet_initialize() != 0) return false;
    std::atexit(enet_deinitialize);
    return true;
  }();
  return ok;
}

uintptr_t IdOf(ENetPeer* p) {
  return reinterpret_cast<uintptr_t>(p->data);
}

void Limit(ENetHost* host) {
  host->maximumPacketSize = kMaxPacket;
  host->maximumWaitingData = kMaxWaiting;
  // Room for a frame of a flood (the system may allow less), so the match's
  // datagrams are still there when the frame reads them all.
  enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kReceiveBuffer);
}

bool HalfOpen(const ENetPeer* p) {
  return p->state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT ||
         p->state == ENET_PEER_STATE_CONNECTION_PENDING || p->state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

bool Leaving(const ENetPeer* p) {
  return p->state == ENET_PEER_STATE_DISCONNECT_LATER || p->state == ENET_PEER_STATE_DISCONNECTING ||
         p->state == ENET_PEER_STATE_ACKNOWLEDGING_DISCONNECT || p->state == ENET_PEER_STATE_ZOMBIE;
}

}  // namespace

bool EnetLink::ConnectRequest(const uint8_t* data, size_t size) {
  if (size < 2) return false;
  uint16_t peerId = 0;
  std::memcpy(&peerId, data, 2);
  peerId = ntohs(peerId);
  if ((peerId & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID) return false;
  size_t at = (peerId & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
  return size > at && (data[at] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

EnetLink::EnetLink(ENetHost* host, bool hosting) : host_(host), hosting_(hosting), slots_(host->peerCount) {
  if (hosting_) host_->intercept = &EnetLink::Intercept;
}

std::unique_ptr<EnetLink> EnetLink::Listen(const std::string& address, uint16_t port, std::string* error) {
  if (!InitialiseEnet()) {
    *error = "the network could not be started";
    return nullptr;
  }
  ENetAddress at{};
  at.host = ENET_HOST_ANY;
  at.port = port;
  if (!address.empty() && enet_address_set_host_ip(&at, address.c_str()) != 0) {
    *error = "not an address to listen on: " + address;
    return nullptr;
  }
  ENetHost* host = enet_host_create(&at, kMaxPeersHosted, kChannels, 0, 0);
  if (!host) {
    *error = "port " + std::to_string(port) + " is in use or cannot be opened";
    return nullptr;
  }
  Limit(host);
  return std::unique_ptr<EnetLink>(new EnetLink(host, true));
}

std::unique_ptr<EnetLink> EnetLink::Connect(const std::string& name, uint16_t port, std::string* error,
                                            uint16_t localPort) {
  if (!InitialiseEnet()) {
    *error = "the network could not be started";
    return nullptr;
  }
  ENetAddress at{};
  at.port = port;
  if (enet_address_set_host(&at, name.c_str()) != 0) {
    *error = "no such host: " + name;
    return nullptr;
  }
  ENetAddress local{ENET_HOST_ANY, localPort};
  ENetHost* host = enet_host_create(localPort != 0 ? &local : nullptr, 1, kChannels, 0, 0);
  if (!host) {
    *error = localPort != 0 ? "port " + std::to_string(localPort) + " is in use"
                            : "the network could not be started";
    return nullptr;
  }
  Limit(host);
  std::unique_ptr<EnetLink> link(new EnetLink(host, false));
  ENetPeer* peer = enet_host_connect(host, &at, kChannels, 0);
  if (!peer) {
    *error = "could not start connecting to " + name;
    return nullptr;
  }
  peer->data = reinterpret_cast<void*>(uintptr_t(link->nextId_++));
  Tune(peer);
  return link;
}

EnetLink::~EnetLink() {
  for (size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer* p = &host_->peers[i];
    if (p->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(p, 0);
  }
  enet_host_flush(host_);
  enet_host_destroy(host_);
}

// The game watches the link's silence itself and waits out an interruption
// of up to 30 s before it gives up (MatchLink's grace period): ENet's own
// time-out must not end the link first.
//
// ENet's packet throttle drops unreliable packets when round trips grow; a
// flood that delays ENet's acknowledgements would then silence the inputs
// and keep-alives both ways, which are what the game counts on. The game
// makes up for loss itself, so the throttle never falls.
void EnetLink::Tune(ENetPeer* peer) {
  enet_peer_timeout(peer, 0, 40000, 40000);
  enet_peer_ping_interval(peer, 250);
  // (A configure goes to the other side as a command: only once connected.)
  if (peer->state == ENET_PEER_STATE_CONNECTED)
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

// Sees every datagram before ENet does. A connection request that finds no
// free slot makes one, so a waiting host always has room for a real guest.
int EnetLink::Intercept(ENetHost* host, ENetEvent*) {
  EnetLink* self = servicing;
  if (!self || self->host_ != host) return 0;
  if (ConnectRequest(host->receivedData, host->receivedDataLength)) self->MakeRoom();
  return 0;
}

// The peer to push out: half-open before leaving before connected; among
// those, one whose address holds the most slots (a flood from a few ports
// gives way before a guest that asked once), then the oldest.
void EnetLink::MakeRoom() {
  ENetPeer* out = nullptr;
  int outRank = 0;
  size_t outShare = 0;
  Clock::time_point outSince;
  const Clock::time_point now = Clock::now();
  for (size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer* p = &host_->peers[i];
    if (p->state == ENET_PEER_STATE_DISCONNECTED) return;
    if (IdOf(p) != 0 && IdOf(p) == kept_) continue;
    if (slots_[i].connectId != p->connectID) slots_[i] = {p->connectID, now};
    const int rank = HalfOpen(p) ? 0 : Leaving(p) ? 1 : 2;
    size_t share = 0;
    for (size_t k = 0; k < host_->peerCount; ++k)
      share +=
          host_->peers[k].address.host == p->address.host && host_->peers[k].address.port == p->address.port;
    if (!out || rank < outRank ||
        (rank == outRank && (share > outShare || (share == outShare && slots_[i].since < outSince)))) {
      out = p;
      outRank = rank;
      outShare = share;
      outSince = slots_[i].since;
    }
  }
  if (out) Reset(out);
}

// Frees a slot at once; a peer the app knew is reported gone.
void EnetLink::Reset(ENetPeer* p) {
  if (IdOf(p) != 0) {
    Event gone;
    gone.kind = Event::Kind::kDisconnected;
    gone.peer = static_cast<uint32_t>(IdOf(p));
    gone.port = p->address.port;
    queued_.push_back(std::move(gone));
    p->data = nullptr;
  }
  enet_peer_reset(p);
}

// Half-open connections cost a slot and resends until ENet gives up on them
// (half a minute); they go much sooner.
void EnetLink::Sweep(Clock::time_point now) {
  if (!hosting_ || now - swept_ < kSweepEvery) return;
  swept_ = now;
  for (size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer* p = &host_->peers[i];
    if (p->state == ENET_PEER_STATE_DISCONNECTED) continue;
    if (slots_[i].connectId != p->connectID || slots_[i].since == Clock::time_point{})
      slots_[i] = {p->connectID, now};
    if (HalfOpen(p) && now - slots_[i].since > kHalfOpenLimit) Reset(p);
  }
}

bool EnetLink::Readable() const {
  pollfd p{static_cast<int>(host_->socket), POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

EnetLink::Event EnetLink::Poll(Clock::time_point until) {
  Event out;
  if (!queued_.empty()) {
    out = std::move(queued_.front());
    queued_.pop_front();
    return out;
  }
  Sweep(Clock::now());
  ENetEvent ev;
  for (;;) {
    servicing = this;
    // ENet reads at most 256 datagrams a call; a datagram too large for it
    // makes the call fail, which costs that datagram only.
    const int got = enet_host_service(host_, &ev, 0);
    servicing = nullptr;
    if (got > 0) {
      out.port = ev.peer->address.port;
      switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
          if (!ev.peer->data) ev.peer->data = reinterpret_cast<void*>(uintptr_t(nextId_++));
          Tune(ev.peer);
          out.kind = Event::Kind::kConnected;
          out.peer = static_cast<uint32_t>(IdOf(ev.peer));
          return out;
        case ENET_EVENT_TYPE_RECEIVE:
          out.kind = Event::Kind::kReceived;
          out.peer = static_cast<uint32_t>(IdOf(ev.peer));
          out.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
          enet_packet_destroy(ev.packet);
          return out;
        case ENET_EVENT_TYPE_DISCONNECT:
          out.kind = Event::Kind::kDisconnected;
          out.peer = static_cast<uint32_t>(IdOf(ev.peer));
          ev.peer->data = nullptr;
          return out;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
    }
    if (!queued_.empty()) return Poll(until);
    if (Clock::now() >= until || !Readable()) return out;
  }
}

ENetPeer* EnetLink::Find(uint32_t peer) const {
  for (size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer* p = &host_->peers[i];
    if (p->state != ENET_PEER_STATE_DISCONNECTED && IdOf(p) == peer) return p;
  }
  return nullptr;
}

void EnetLink::Send(uint32_t peer, std::span<const uint8_t> bytes, Channel channel) {
  ENetPeer* p = Find(peer);
  if (!p || p->state != ENET_PEER_STATE_CONNECTED) return;
  enet_uint32 flags =
      channel == Channel::kReliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (packet && enet_peer_send(p, static_cast<enet_uint8>(channel), packet) != 0) enet_packet_destroy(packet);
}

void EnetLink::Flush() {
  enet_host_flush(host_);
}

void EnetLink::DisconnectLater(uint32_t peer) {
  if (ENetPeer* p = Find(peer)) enet_peer_disconnect_later(p, 0);
}

void EnetLink::Drop(uint32_t peer) {
  if (ENetPeer* p = Find(peer)) {
    p->data = nullptr;
    enet_peer_reset(p);
  }
}

int EnetLink::RoundTripMs(uint32_t peer) const {
  ENetPeer* p = Find(peer);
  return p ? static_cast<int>(p->roundTripTime) : 0;
}

uint16_t EnetLink::PeerPort(uint32_t peer) const {
  ENetPeer* p = Find(peer);
  return p ? p->address.port : 0;
}

uint16_t EnetLink::Port() const {
  ENetAddress at{};
  if (enet_socket_get_address(host_->socket, &at) != 0) return host_->address.port;
  return at.port;
}

size_t EnetLink::SlotsInUse() const {
  size_t n = 0;
  for (size_t i = 0; i < host_->peerCount; ++i) n += host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED;
  return n;
}

}  // namespace varnel::net
