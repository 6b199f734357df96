#include "net/EnetLink.h"

#include <enet/enet.h>

#include <cstdint>
#include <cstdlib>

namespace varnel::net {

namespace {

constexpr size_t kMaxPeersHosted = 2;
constexpr size_t kChannels = 2;
// Nothing this game sends comes near these; they bound what a peer can make
// ENet hold for it.
constexpr size_t kMaxPacket = 1024;
constexpr size_t kMaxWaiting = 64 * 1024;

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
}

}  // namespace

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
  return std::unique_ptr<EnetLink>(new EnetLink(host));
}

std::unique_ptr<EnetLink> EnetLink::Connect(const std::string& name, uint16_t port, std::string* error) {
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
  ENetHost* host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (!host) {
    *error = "the network could not be started";
    return nullptr;
  }
  Limit(host);
  std::unique_ptr<EnetLink> link(new EnetLink(host));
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
// of up to 30 s before it gives up; ENet's own time-out must not end the
// link first, and its throttle must not hold back the inputs after one.
void EnetLink::Tune(ENetPeer* peer) {
  enet_peer_timeout(peer, 0, 40000, 40000);
  enet_peer_ping_interval(peer, 250);
}

EnetLink::Event EnetLink::Poll() {
  Event out;
  ENetEvent ev;
  while (enet_host_service(host_, &ev, 0) > 0) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (!ev.peer->data) ev.peer->data = reinterpret_cast<void*>(uintptr_t(nextId_++));
        Tune(ev.peer);
        // Once connected (the handshake compares these): this side never
        // slows its own unreliable packets down.
        ev.peer->packetThrottleDeceleration = 0;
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
  return out;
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

void EnetLink::SendTo(uint32_t peer, std::span<const uint8_t> bytes, Channel channel) {
  if (bytes.empty())
    DisconnectLater(peer);
  else
    Send(peer, bytes, channel);
  // Out now: waiting for the next frame's service would cost the other side
  // a frame of every input.
  Flush();
}

void EnetLink::ReceiveAll(std::vector<Transport::Event>& events) {
  for (;;) {
    Event ev = Poll();
    using K = Transport::Event::Kind;
    switch (ev.kind) {
      case Event::Kind::kNone:
        return;
      case Event::Kind::kConnected:
        events.push_back({K::kConnected, ev.peer, {}});
        break;
      case Event::Kind::kReceived:
        events.push_back({K::kReceived, ev.peer, std::move(ev.data)});
        break;
      case Event::Kind::kDisconnected:
        events.push_back({K::kDisconnected, ev.peer, {}});
        break;
    }
  }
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

uint16_t EnetLink::Port() const {
  ENetAddress at{};
  if (enet_socket_get_address(host_->socket, &at) != 0) return host_->address.port;
  return at.port;
}

}  // namespace varnel::net
