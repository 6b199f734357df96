/*
 * Forwards UDP datagrams between a guest and a host on loopback while imitating a bad network. The
 * guest sends to the front socket and the host sees the back socket as its peer, so each direction
 * has its own socket. One thread runs the whole relay: it reads both sockets, decides on arrival
 * whether a datagram is lost, doubled or delayed, and sends queued copies once they fall due.
 * Blackouts and the cut are flags that this thread polls.
 */
#include "support/UdpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <queue>
#include <random>
#include <stdexcept>
#include <vector>

namespace varnel::testing {

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Port 0 lets the system pick a free port, so relays running side by side do not collide.
int BoundSocket() {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a = Loopback(0);
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
    throw std::runtime_error("relay socket");
  return s;
}

struct Pending {
  Clock::time_point due;
  uint64_t order;
  bool toHost;
  std::vector<uint8_t> data;
  // With std::greater the queue puts the earliest due time on top; equal times leave in order of
  // arrival.
  bool operator>(const Pending& o) const { return due != o.due ? due > o.due : order > o.order; }
};

}  // namespace

UdpRelay::UdpRelay(uint16_t hostPort, const RelaySettings& settings)
    : settings_(settings), hostPort_(hostPort) {
  front_ = BoundSocket();
  back_ = BoundSocket();
  sockaddr_in a{};
  socklen_t n = sizeof a;
  getsockname(front_, reinterpret_cast<sockaddr*>(&a), &n);
  port_ = ntohs(a.sin_port);
  // The thread starts last because Run uses both sockets at once.
  thread_ = std::thread([this] { Run(); });
}

void UdpRelay::BlackOut(Way way, std::chrono::milliseconds length) {
  const int64_t until = (Clock::now() + length).time_since_epoch().count();
  if (way != Way::kToGuest) darkUntil_[0] = until;
  if (way != Way::kToHost) darkUntil_[1] = until;
}

// Asked only when a datagram arrives, so those already queued still go out during a blackout.
bool UdpRelay::Dark(bool toHost) const {
  return Clock::now().time_since_epoch().count() < darkUntil_[toHost ? 0 : 1];
}

// Run polls for at most 1 ms, so it soon sees the stop; the sockets close only after the join, as
// the thread uses them until then.
UdpRelay::~UdpRelay() {
  stop_ = true;
  thread_.join();
  close(front_);
  close(back_);
}

void UdpRelay::Run() {
  std::mt19937 rng(settings_.seed);
  std::priority_queue<Pending, std::vector<Pending>, std::greater<>> queue;
  uint64_t order = 0;
  sockaddr_in guest{};
  bool haveGuest = false;
  sockaddr_in host = Loopback(hostPort_);
  uint16_t hostPort = hostPort_;
  auto percent = [&](int p) { return int(rng() % 100) < p; };
  const auto began = Clock::now();
  // The bursts start at a seeded offset, so two settings do not share them.
  const int burstOffset = settings_.burstEveryMs > 0 ? int(rng() % unsigned(settings_.burstEveryMs)) : 0;
  // With a burst of 100 ms every 1000 ms and offset 950, loss runs from 50 to 149 ms after the
  // start.
  auto inBurst = [&] {
    if (settings_.burstEveryMs <= 0) return false;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
    return (ms + burstOffset) % settings_.burstEveryMs < settings_.burstMs;
  };
  const bool oneWay = settings_.toHostMs >= 0 && settings_.toGuestMs >= 0;
  auto schedule = [&](bool toHost, std::vector<uint8_t> data) {
    if (cut_ || Dark(toHost) || inBurst() || percent(settings_.lossPercent)) return;
    int copies = percent(settings_.duplicatePercent) ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      int jitter = settings_.jitterMs;
      int base = oneWay ? (toHost ? settings_.toHostMs : settings_.toGuestMs) : settings_.roundTripMs / 2;
      // A round trip of 100 with jitter 10 gives 40 to 60 ms each way.
      int ms = base + (jitter ? int(rng() % unsigned(2 * jitter + 1)) - jitter : 0);
      if (percent(settings_.reorderPercent)) ms += 20 + int(rng() % 21);
      auto due = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
      queue.push(Pending{due, order++, toHost, data});
    }
  };
  std::vector<uint8_t> buf(2048);
  while (!stop_) {
    pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
    poll(fds, 2, 1);
    if (fds[0].revents & POLLIN) {
      sockaddr_in from{};
      socklen_t n = sizeof from;
      ssize_t got = recvfrom(front_, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &n);
      if (got > 0) {
        guest = from;
        haveGuest = true;
        schedule(true, std::vector<uint8_t>(buf.begin(), buf.begin() + got));
      }
    }
    if (fds[1].revents & POLLIN) {
      ssize_t got = recv(back_, buf.data(), buf.size(), 0);
      if (got > 0) schedule(false, std::vector<uint8_t>(buf.begin(), buf.begin() + got));
    }
    while (!queue.empty() && queue.top().due <= Clock::now()) {
      const Pending& p = queue.top();
      // A cut also discards what was queued before it, uncounted.
      if (cut_) {
      } else if (p.toHost) {
        if (hostPort != hostPort_) host = Loopback(hostPort = hostPort_);
        sendto(back_, p.data.data(), p.data.size(), 0, reinterpret_cast<const sockaddr*>(&host), sizeof host);
        ++forwarded_;
      } else if (haveGuest) {
        sendto(front_, p.data.data(), p.data.size(), 0, reinterpret_cast<const sockaddr*>(&guest),
               sizeof guest);
        ++forwarded_;
      }
      queue.pop();
    }
  }
}

}  // namespace varnel::testing
