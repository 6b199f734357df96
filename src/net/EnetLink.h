#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/Transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace varnel::net {

// A UDP endpoint over ENet: a host that listens for peers, or a guest that
// connects to one. Reliable messages go on one channel; bout inputs go
// unsequenced on another, since each repeats what an earlier one lost. Peers
// are named by small ids; every call returns at once. As the match's
// Transport, every packet goes out as it is sent.
class EnetLink : public Transport {
 public:
  using Channel = Transport::Channel;

  struct Event {
    enum class Kind { kNone, kConnected, kReceived, kDisconnected } kind = Kind::kNone;
    uint32_t peer = 0;
    std::vector<uint8_t> data;
  };

  // Listens on PORT at ADDRESS (empty: every interface); room for one guest
  // and one more to refuse.
  static std::unique_ptr<EnetLink> Listen(const std::string& address, uint16_t port, std::string* error);
  // Starts connecting to HOST:PORT (a name is looked up); peer id 1.
  static std::unique_ptr<EnetLink> Connect(const std::string& host, uint16_t port, std::string* error);
  ~EnetLink() override;
  EnetLink(const EnetLink&) = delete;
  EnetLink& operator=(const EnetLink&) = delete;

  // The next event, or kNone.
  Event Poll();
  void Send(uint32_t peer, std::span<const uint8_t> bytes, Channel channel);
  // Sends what is queued now instead of at the next Poll.
  void Flush();
  // Ends a peer's link once what is queued to it is sent.
  void DisconnectLater(uint32_t peer);
  // Drops a peer at once, without a word.
  void Drop(uint32_t peer);
  int RoundTripMs(uint32_t peer) const;

  void SendTo(uint32_t peer, std::span<const uint8_t> bytes, Channel channel) override;
  void ReceiveAll(std::vector<Transport::Event>& events) override;
  uint16_t Port() const;

 private:
  explicit EnetLink(_ENetHost* host) : host_(host) {}
  _ENetPeer* Find(uint32_t peer) const;
  static void Tune(_ENetPeer* peer);

  _ENetHost* host_;
  uint32_t nextId_ = 1;
};

}  // namespace varnel::net
