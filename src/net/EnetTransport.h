#pragma once

#include <memory>
#include <vector>

#include "net/EnetLink.h"
#include "net/Ipv6Bridge.h"
#include "net/Transport.h"

namespace varnel::net {

// The match's transport over ENet, with the IPv6 bridge where there is one:
// each packet goes out as it is sent (waiting for the next frame's service
// would cost the other side a frame of every input); a poll reads within a
// time budget, so a flood cannot cost the frame; the bridge learns which
// IPv6 peers ENet connected or lost. The peer this side sends inputs to is
// the match's, which ENet never pushes out for a newcomer.
class EnetTransport : public Transport {
 public:
  static constexpr auto kReadBudget = std::chrono::milliseconds(4);

  EnetTransport(std::unique_ptr<EnetLink> link, std::unique_ptr<Ipv6Bridge> bridge);
  ~EnetTransport() override;

  void SendTo(uint32_t peer, std::span<const uint8_t> bytes, Channel channel) override;
  void ReceiveAll(std::vector<Event>& events) override;

 private:
  void Pump(EnetLink::Clock::time_point until) {
    if (bridge_) bridge_->Pump(until);
  }

  std::unique_ptr<EnetLink> link_;
  std::unique_ptr<Ipv6Bridge> bridge_;
  uint32_t kept_ = 0;
};

}  // namespace varnel::net
