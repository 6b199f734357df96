#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varnel::net {

// Carries ENet's datagrams over IPv6. Debian's ENet (1.3) speaks IPv4 only,
// so an IPv6 peer is reached through a port on 127.0.0.1: as a guest, ENet
// connects to a local port whose datagrams go on to the IPv6 host and back;
// as a host, each IPv6 guest gets a local port of its own that ENet sees as
// that guest. Only a few guests get one (the host refuses all but one
// anyway), and one silent for a minute is forgotten. Pump() moves whatever
// waits, both ways, without blocking.
class Ipv6Bridge {
 public:
  static std::unique_ptr<Ipv6Bridge> ToHost(const sockaddr_in6& host, std::string* error);
  static std::unique_ptr<Ipv6Bridge> ForGuests(const sockaddr_in6& listen, uint16_t enetPort,
                                               std::string* error);
  ~Ipv6Bridge();
  Ipv6Bridge(const Ipv6Bridge&) = delete;
  Ipv6Bridge& operator=(const Ipv6Bridge&) = delete;

  void Pump();
  // As a guest: the local port ENet connects to. As a host: the IPv6 port.
  uint16_t Port() const { return port_; }

 private:
  static constexpr size_t kMaxRoutes = 4;
  using Clock = std::chrono::steady_clock;
  struct Route {
    sockaddr_in6 remote{};
    int local = -1;      // the 127.0.0.1 socket that stands for the remote
    sockaddr_in enet{};  // where ENet's socket is, once known
    bool enetKnown = false;
    Clock::time_point heard;
  };

  Ipv6Bridge() = default;
  Route* RouteFor(const sockaddr_in6& remote);

  int v6_ = -1;
  bool hosting_ = false;
  uint16_t enetPort_ = 0;
  uint16_t port_ = 0;
  std::vector<Route> routes_;
};

}  // namespace varnel::net
