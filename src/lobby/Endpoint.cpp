/*
 * Converts an address and port between socket structs, text and a per-host key. FromSockaddr and
 * Parse return nothing for input they can't read. Address bytes stay in network order and the port
 * in host order, so only the socket conversions swap the port. An IPv4 value leaves the last
 * twelve bytes zero, which the defaulted equality needs because it compares the whole array.
 */
#include "lobby/Endpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <cstring>

namespace varnel::lobby {

Endpoint Endpoint::V4(uint32_t hostOrderAddress, uint16_t port) {
  Endpoint e;
  e.family = 4;
  // Most significant byte first: 0x7F000001 gives 127, 0, 0, 1.
  for (int i = 0; i < 4; ++i) e.address[size_t(i)] = uint8_t(hostOrderAddress >> (24 - 8 * i));
  e.port = port;
  return e;
}

std::optional<Endpoint> Endpoint::FromSockaddr(const sockaddr* a, socklen_t length) {
  Endpoint e;
  if (a->sa_family == AF_INET && length >= socklen_t(sizeof(sockaddr_in))) {
    auto* v4 = reinterpret_cast<const sockaddr_in*>(a);
    e.family = 4;
    std::memcpy(e.address.data(), &v4->sin_addr, 4);
    e.port = ntohs(v4->sin_port);
    return e;
  }
  if (a->sa_family == AF_INET6 && length >= socklen_t(sizeof(sockaddr_in6))) {
    auto* v6 = reinterpret_cast<const sockaddr_in6*>(a);
    e.port = ntohs(v6->sin6_port);
    if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr)) {
      e.family = 4;
      // A mapped address is ten zero bytes, two of 0xff, then the IPv4 address from byte 12.
      std::memcpy(e.address.data(), v6->sin6_addr.s6_addr + 12, 4);
    } else {
      e.family = 6;
      std::memcpy(e.address.data(), v6->sin6_addr.s6_addr, 16);
    }
    return e;
  }
  return std::nullopt;
}

std::optional<Endpoint> Endpoint::Parse(std::string_view text, bool allowZeroPort) {
  std::string host;
  std::string_view port;
  if (!text.empty() && text.front() == '[') {
    size_t close = text.find(']');
    // The bounds test comes before text[close + 1], so "[::1]" alone is refused. In "[::1]:5"
    // close is 4, the host is the three characters before it and the port starts at 6.
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
      return std::nullopt;
    host = std::string(text.substr(1, close - 1));
    port = text.substr(close + 2);
  } else {
    size_t colon = text.rfind(':');
    // A second colon means a bare IPv6 address, where host and port can't be told apart: "::1:5"
    // is refused.
    if (colon == std::string_view::npos || text.find(':') != colon) return std::nullopt;
    host = std::string(text.substr(0, colon));
    port = text.substr(colon + 1);
  }
  unsigned p = 0;
  // Five digits at most keep the value within 99999, so from_chars can't overflow an unsigned.
  if (port.empty() || port.size() > 5) return std::nullopt;
  for (char c : port)
    if (c < '0' || c > '9') return std::nullopt;
  std::from_chars(port.data(), port.data() + port.size(), p);
  if (p > 65535 || (p == 0 && !allowZeroPort)) return std::nullopt;
  Endpoint e;
  e.port = uint16_t(p);
  if (inet_pton(AF_INET, host.c_str(), e.address.data()) == 1) {
    e.family = 4;
    return e;
  }
  if (inet_pton(AF_INET6, host.c_str(), e.address.data()) == 1) {
    e.family = 6;
    return e;
  }
  return std::nullopt;
}

socklen_t Endpoint::ToSockaddr(sockaddr_storage* out) const {
  // Clears the fields not set below, among them the IPv6 flow label and scope id.
  std::memset(out, 0, sizeof *out);
  if (family == 4) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(out);
    v4->sin_family = AF_INET;
    std::memcpy(&v4->sin_addr, address.data(), 4);
    v4->sin_port = htons(port);
    return sizeof(sockaddr_in);
  }
  auto* v6 = reinterpret_cast<sockaddr_in6*>(out);
  v6->sin6_family = AF_INET6;
  std::memcpy(v6->sin6_addr.s6_addr, address.data(), 16);
  v6->sin6_port = htons(port);
  return sizeof(sockaddr_in6);
}

std::string Endpoint::ToString() const {
  char text[INET6_ADDRSTRLEN] = {};
  inet_ntop(family == 4 ? AF_INET : AF_INET6, address.data(), text, sizeof text);
  return family == 4 ? std::string(text) + ":" + std::to_string(port)
                     : "[" + std::string(text) + "]:" + std::to_string(port);
}

std::string Endpoint::HostKey() const {
  return std::string(1, char(family)) +
         std::string(reinterpret_cast<const char*>(address.data()), family == 4 ? 4 : 8);
}

}  // namespace varnel::lobby
