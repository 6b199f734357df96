/*
 * Carries the match's packets over an ENet link, with an optional IPv6 bridge kept in step.
 * Sending flushes the link, then pumps the bridge; receiving pumps it, turns the link's events
 * into the transport's, and pumps again. An empty payload ends a peer's link instead of being
 * sent.
 */
#include "net/EnetTransport.h"

namespace varnel::net {

EnetTransport::EnetTransport(std::unique_ptr<EnetLink> link, std::unique_ptr<Ipv6Bridge> bridge)
    : link_(std::move(link)), bridge_(std::move(bridge)) {}

EnetTransport::~EnetTransport() {
  // The link's own ending sends what is queued; the bridge carries it out.
  link_.reset();
  Pump(EnetLink::Clock::now() + kReadBudget);
}

void EnetTransport::SendTo(uint32_t peer, std::span<const uint8_t> bytes, Channel channel) {
  if (bytes.empty()) {
    // Here queued packets still go out first; the inputs channel cuts the peer off at once.
    if (channel == Channel::kReliable)
      link_->DisconnectLater(peer);
    else {
      // Drop reports no event and clears the id PeerPort looks up, so the bridge must hear first.
      if (bridge_) bridge_->Forget(link_->PeerPort(peer));
      link_->Drop(peer);
    }
  } else {
    if (channel == Channel::kInputs && peer != kept_) link_->Keep(kept_ = peer);
    link_->Send(peer, bytes,
                channel == Channel::kReliable ? EnetLink::Channel::kReliable : EnetLink::Channel::kInputs);
  }
  link_->Flush();
  Pump(EnetLink::Clock::now() + kReadBudget / 2);
}

void EnetTransport::ReceiveAll(std::vector<Event>& events) {
  const auto until = EnetLink::Clock::now() + kReadBudget;
  Pump(EnetLink::Clock::now() + kReadBudget / 2);
  for (;;) {
    EnetLink::Event ev = link_->Poll(until);
    using K = Event::Kind;
    switch (ev.kind) {
      case EnetLink::Event::Kind::kNone:
        Pump(EnetLink::Clock::now() + kReadBudget / 2);
        return;
      case EnetLink::Event::Kind::kConnected:
        if (bridge_) bridge_->Confirm(ev.port);
        events.push_back({K::kConnected, ev.peer, {}});
        break;
      case EnetLink::Event::Kind::kReceived:
        events.push_back({K::kReceived, ev.peer, std::move(ev.data)});
        break;
      case EnetLink::Event::Kind::kDisconnected:
        // The link has already cleared the peer's id, so the port comes from the event.
        if (bridge_) bridge_->Forget(ev.port);
        events.push_back({K::kDisconnected, ev.peer, {}});
        break;
    }
  }
}

}  // namespace varnel::net
