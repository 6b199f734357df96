#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace varnel::net {

// What a match needs of the network, and all of it: send a packet to a
// peer, and take everything that came. ENet (EnetLink) is one; the tests'
// in-memory link is another; a relay or a punched path would be more. Peers
// are small ids the transport gives; a packet arrives whole or not at all.
class Transport {
 public:
  // Reliable packets arrive once and in order; input packets may be lost
  // or come twice or out of order (each repeats what an earlier one lost).
  enum class Channel : uint8_t { kReliable = 0, kInputs = 1 };

  struct Event {
    enum class Kind { kConnected, kReceived, kDisconnected } kind = Kind::kReceived;
    uint32_t peer = 0;
    std::vector<uint8_t> data;
  };

  virtual ~Transport() = default;
  // Sends BYTES to PEER now. Empty BYTES end the link to PEER: on kReliable
  // once what was sent before has gone, on kInputs at once, without a word.
  // The peer this side sends inputs to is the match's: a transport short of
  // room for newcomers never pushes that one out.
  virtual void SendTo(uint32_t peer, std::span<const uint8_t> bytes, Channel channel) = 0;
  // Appends to EVENTS, in order, everything that happened since the last call.
  virtual void ReceiveAll(std::vector<Event>& events) = 0;
};

}  // namespace varnel::net
