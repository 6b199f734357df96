#pragma once

// A UDP address and port, IPv4 or IPv6, as the lobby's packets carry it and
// as the sockets take it. IPv4-mapped IPv6 addresses (what a dual-stack
// socket reports) are kept as plain IPv4, so one peer has one spelling.
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel::lobby {

struct Endpoint {
  uint8_t family = 4;                 // 4 or 6
  std::array<uint8_t, 16> address{};  // the first four bytes for IPv4
  uint16_t port = 0;

  static Endpoint V4(uint32_t hostOrderAddress, uint16_t port);
  static std::optional<Endpoint> FromSockaddr(const sockaddr* a, socklen_t length);
  // "1.2.3.4:5" or "[::1]:5"; a port from 1 to 65535 (0 when `allowZeroPort`).
  static std::optional<Endpoint> Parse(std::string_view text, bool allowZeroPort = false);

  socklen_t ToSockaddr(sockaddr_storage* out) const;
  std::string ToString() const;
  // The address alone, for limits per address: an IPv6 host is its /64.
  std::string HostKey() const;
  friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

}  // namespace varnel::lobby
