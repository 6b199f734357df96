#pragma once

// Two in-memory transports joined by a wire that counts frames: a packet
// sent by one side arrives at the other `latency` frames later, input
// packets lost at the given share (seeded); reliable ones always arrive, in
// order. The wire's frame count is also the links' clock, so tests of
// liveness and the start run by frames, never by the machine's time.
#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "net/MatchLink.h"
#include "net/Transport.h"

namespace varnel::testing {

class FakeWire {
 public:
  using Clock = net::MatchLink::Clock;
  static constexpr auto kFrame = std::chrono::nanoseconds(1'000'000'000 / 60);

  FakeWire(int latencyFrames, int lossPercent, uint32_t seed = 7)
      : latency_{latencyFrames, latencyFrames}, loss_(lossPercent), rng_(seed) {}

  // The transport of side 0 (the host) or 1 (the guest); the other side is peer 1.
  std::unique_ptr<net::Transport> End(int side) { return std::make_unique<Side>(*this, side); }
  // A match link of each side over this wire, both on its clock.
  std::unique_ptr<net::MatchLink> Link(int side, int delay = 1) {
    return net::MatchLink::Over(End(side),
                                side == 0 ? net::MatchLink::Role::kHost : net::MatchLink::Role::kGuest,
                                net::Identity{net::kProtocolVersion, 9, side == 0 ? "host" : "guest"}, delay,
                                [this] { return Now(); });
  }

  void NextFrame() { ++frame_; }
  int Frame() const { return frame_; }
  Clock::time_point Now() const { return Clock::time_point{} + std::chrono::hours(1) + frame_ * kFrame; }
  // Frames a packet from SIDE takes; -1 loses every one (a one-way outage).
  void SetLatency(int side, int frames) { latency_[side] = frames; }
  int64_t Sent(int side) const { return sent_[side]; }

 private:
  using Transport = net::Transport;
  struct Packet {
    int due;
    Transport::Event event;
  };

  class Side : public Transport {
   public:
    Side(FakeWire& wire, int side) : wire_(wire), side_(side) {}
    void SendTo(uint32_t, std::span<const uint8_t> bytes, Channel channel) override {
      wire_.Send(side_, bytes, channel);
    }
    void ReceiveAll(std::vector<Event>& events) override { wire_.Take(1 - side_, events); }

   private:
    FakeWire& wire_;
    int side_;
  };

  void Send(int from, std::span<const uint8_t> bytes, Transport::Channel channel) {
    ++sent_[from];
    if (latency_[from] < 0) return;
    const bool reliable = channel == Transport::Channel::kReliable;
    if (!reliable && int(rng_() % 100) < loss_) return;
    Transport::Event ev;
    ev.kind = bytes.empty() ? Transport::Event::Kind::kDisconnected : Transport::Event::Kind::kReceived;
    ev.peer = 1;
    ev.data.assign(bytes.begin(), bytes.end());
    auto& way = inFlight_[1 - from];
    way.push_back({frame_ + latency_[from], std::move(ev)});
    // Kept in order of arrival: a shorter latency set later may pass.
    std::stable_sort(way.begin(), way.end(), [](const Packet& a, const Packet& b) { return a.due < b.due; });
  }

  void Take(int from, std::vector<Transport::Event>& events) {
    const int to = 1 - from;
    if (!connected_[to]) {
      connected_[to] = true;
      events.push_back({Transport::Event::Kind::kConnected, 1, {}});
    }
    auto& way = inFlight_[to];
    while (!way.empty() && way.front().due <= frame_) {
      events.push_back(std::move(way.front().event));
      way.pop_front();
    }
  }

  int latency_[2];
  int loss_;
  std::mt19937 rng_;
  int frame_ = 0;
  bool connected_[2] = {false, false};
  int64_t sent_[2] = {0, 0};
  std::deque<Packet> inFlight_[2];
};

}  // namespace varnel::testing
