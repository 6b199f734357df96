#pragma once

// A UDP socket on a loopback address of the test's choice (127.0.0.x), to
// talk to a program under test as one peer: send datagrams, wait (bounded)
// for the next one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel::testing {

class UdpPeer {
 public:
  explicit UdpPeer(const char* address = "127.0.0.1") {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, address, &a.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    address_ = address;
  }
  ~UdpPeer() { close(fd_); }
  UdpPeer(const UdpPeer&) = delete;
  UdpPeer& operator=(const UdpPeer&) = delete;

  std::string Name() const { return address_ + ":" + std::to_string(port_); }
  uint16_t Port() const { return port_; }
  void SendTo(uint16_t port, const std::vector<uint8_t>& bytes, const char* to = "127.0.0.1") const {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, to, &a.sin_addr);
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  // The next datagram, or nothing within `boundMs` (a bound for a lost or
  // missing answer, never a measure of speed).
  std::optional<std::vector<uint8_t>> Receive(int boundMs = 10000) const {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, boundMs) <= 0) return std::nullopt;
    std::vector<uint8_t> b(4096);
    ssize_t n = recv(fd_, b.data(), b.size(), 0);
    if (n < 0) return std::nullopt;
    b.resize(size_t(n));
    return b;
  }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  std::string address_;
};

}  // namespace varnel::testing
