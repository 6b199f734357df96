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
// that guest.
//
// A host's ports are few and strangers may send anything, so a remote gets
// one only by asking ENet for a connection, and keeps it only once ENet has
// made that connection (Confirm): a trial port not confirmed within
// kTrialLimit goes, and when trials are all taken the oldest gives way. A
// confirmed port goes when the owner says the peer is gone (Forget) or after
// a minute of silence. Pump() moves what waits, both ways, without blocking
// and never past the time it is given.
class Ipv6Bridge {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kMaxRoutes = 8;
  static constexpr size_t kMaxTrials = 16;
  static constexpr auto kTrialLimit = std::chrono::seconds(3);

  static std::unique_ptr<Ipv6Bridge> ToHost(const sockaddr_in6& host, std::string* error);
  static std::unique_ptr<Ipv6Bridge> ForGuests(const sockaddr_in6& listen, uint16_t enetPort,
                                               std::string* error);
  ~Ipv6Bridge();
  Ipv6Bridge(const Ipv6Bridge&) = delete;
  Ipv6Bridge& operator=(const Ipv6Bridge&) = delete;

  void Pump(Clock::time_point until);
  // As a host: ENet has a connection with the peer it sees at 127.0.0.1:LOCAL
  // (a port of this bridge's, or nothing of its own), or has lost it.
  void Confirm(uint16_t local);
  void Forget(uint16_t local);
  // As a guest: the local port ENet connects to. As a host: the IPv6 port.
  uint16_t Port() const { return port_; }
  size_t Routes() const { return routes_.size(); }

 private:
  struct Route {
    sockaddr_in6 remote{};
    int local = -1;  // the 127.0.0.1 socket that stands for the remote
    uint16_t localPort = 0;
    sockaddr_in enet{};  // where ENet's socket is, once known
    bool enetKnown = false;
    bool confirmed = false;
    Clock::time_point since;
    Clock::time_point heard;
  };

  Ipv6Bridge() = default;
  Route* RouteFor(const sockaddr_in6& remote, const uint8_t* data, size_t size);
  void Close(size_t route);
  void Expire(Clock::time_point now);

  int v6_ = -1;
  bool hosting_ = false;
  uint16_t enetPort_ = 0;
  uint16_t port_ = 0;
  std::vector<Route> routes_;
};

}  // namespace varnel::net
