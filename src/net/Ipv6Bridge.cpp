#include "net/Ipv6Bridge.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "net/EnetLink.h"

namespace varnel::net {

namespace {

constexpr auto kForgetAfter = std::chrono::seconds(60);

int Open(int family) {
  int s = socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // Room for a frame of a flood (as far as the system allows), so a guest's
  // datagrams are still there when the frame reads them.
  int room = 4 << 20;
  if (s >= 0) setsockopt(s, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
  if (s >= 0 && family == AF_INET6) {
    int on = 1;
    setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  }
  return s;
}

// A fresh socket on 127.0.0.1 at a port of the system's choosing.
int OpenLoopback(uint16_t* port) {
  int s = Open(AF_INET);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
    if (s >= 0) close(s);
    return -1;
  }
  *port = ntohs(a.sin_port);
  return s;
}

bool Same(const sockaddr_in6& a, const sockaddr_in6& b) {
  return a.sin6_port == b.sin6_port && std::memcmp(&a.sin6_addr, &b.sin6_addr, sizeof a.sin6_addr) == 0;
}

}  // namespace

std::unique_ptr<Ipv6Bridge> Ipv6Bridge::ToHost(const sockaddr_in6& host, std::string* error) {
  std::unique_ptr<Ipv6Bridge> b(new Ipv6Bridge());
  b->v6_ = Open(AF_INET6);
  Route r;
  r.remote = host;
  r.local = OpenLoopback(&b->port_);
  r.localPort = b->port_;
  r.confirmed = true;
  r.since = r.heard = Clock::now();
  if (b->v6_ < 0 || r.local < 0) {
    if (r.local >= 0) close(r.local);
    *error = "IPv6 is not available here";
    return nullptr;
  }
  b->routes_.push_back(r);
  return b;
}

std::unique_ptr<Ipv6Bridge> Ipv6Bridge::ForGuests(const sockaddr_in6& listen, uint16_t enetPort,
                                                  std::string* error) {
  std::unique_ptr<Ipv6Bridge> b(new Ipv6Bridge());
  b->hosting_ = true;
  b->enetPort_ = enetPort;
  b->v6_ = Open(AF_INET6);
  sockaddr_in6 at = listen;
  socklen_t n = sizeof at;
  if (b->v6_ < 0 || bind(b->v6_, reinterpret_cast<const sockaddr*>(&listen), sizeof listen) != 0 ||
      getsockname(b->v6_, reinterpret_cast<sockaddr*>(&at), &n) != 0) {
    *error = "port " + std::to_string(ntohs(listen.sin6_port)) + " is in use or cannot be opened (IPv6)";
    return nullptr;
  }
  b->port_ = ntohs(at.sin6_port);
  return b;
}

Ipv6Bridge::~Ipv6Bridge() {
  for (Route& r : routes_) close(r.local);
  if (v6_ >= 0) close(v6_);
}

void Ipv6Bridge::Close(size_t i) {
  close(routes_[i].local);
  routes_.erase(routes_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Ipv6Bridge::Expire(Clock::time_point now) {
  for (size_t i = 0; i < routes_.size();) {
    const Route& r = routes_[i];
    if (r.confirmed ? now - r.heard > kForgetAfter : now - r.since > kTrialLimit)
      Close(i);
    else
      ++i;
  }
}

Ipv6Bridge::Route* Ipv6Bridge::RouteFor(const sockaddr_in6& remote, const uint8_t* data, size_t size) {
  for (Route& r : routes_)
    if (Same(r.remote, remote)) return &r;
  // A guest talks to its host alone; a host gives a port only to a request
  // for a connection.
  if (!hosting_ || !EnetLink::ConnectRequest(data, size)) return nullptr;
  Clock::time_point now = Clock::now();
  Expire(now);
  size_t trials = 0, oldest = routes_.size();
  for (size_t i = 0; i < routes_.size(); ++i) {
    if (routes_[i].confirmed) continue;
    ++trials;
    if (oldest == routes_.size() || routes_[i].since < routes_[oldest].since) oldest = i;
  }
  if (trials >= kMaxTrials) Close(oldest);
  Route r;
  r.remote = remote;
  r.local = OpenLoopback(&r.localPort);
  if (r.local < 0) return nullptr;
  r.enet.sin_family = AF_INET;
  r.enet.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  r.enet.sin_port = htons(enetPort_);
  r.enetKnown = true;
  r.since = r.heard = now;
  routes_.push_back(r);
  return &routes_.back();
}

void Ipv6Bridge::Confirm(uint16_t local) {
  size_t confirmed = 0;
  for (const Route& r : routes_) confirmed += r.confirmed;
  for (Route& r : routes_)
    if (r.localPort == local && !r.confirmed && confirmed < kMaxRoutes) r.confirmed = true;
}

void Ipv6Bridge::Forget(uint16_t local) {
  for (size_t i = 0; i < routes_.size(); ++i)
    if (hosting_ && routes_[i].localPort == local) return Close(i);
}

void Ipv6Bridge::Pump(Clock::time_point until) {
  std::array<uint8_t, 2048> buf;
  // From the IPv6 side to ENet: what waits, until the time is up; the rest
  // waits in the system (which drops what will not fit) for the next frame.
  for (int n = 0;; ++n) {
    if ((n & 63) == 63 && Clock::now() >= until) break;
    sockaddr_in6 from{};
    socklen_t len = sizeof from;
    ssize_t got = recvfrom(v6_, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (got < 0) break;
    Route* r = RouteFor(from, buf.data(), size_t(got));
    if (!r || !r->enetKnown) continue;
    r->heard = Clock::now();
    sendto(r->local, buf.data(), size_t(got), 0, reinterpret_cast<const sockaddr*>(&r->enet), sizeof r->enet);
  }
  // From ENet to the IPv6 side: only ENet writes to these ports (a stranger
  // on 127.0.0.1 could, and is ignored), as much as ENet sent.
  for (Route& r : routes_) {
    for (int n = 0;; ++n) {
      if ((n & 63) == 63 && Clock::now() >= until) break;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      ssize_t got = recvfrom(r.local, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (got < 0) break;
      if (from.sin_addr.s_addr != htonl(INADDR_LOOPBACK)) continue;
      if (!hosting_) {
        r.enet = from;
        r.enetKnown = true;
      } else if (from.sin_port != r.enet.sin_port) {
        continue;
      }
      sendto(v6_, buf.data(), size_t(got), 0, reinterpret_cast<const sockaddr*>(&r.remote), sizeof r.remote);
    }
  }
}

}  // namespace varnel::net
