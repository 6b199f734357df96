#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace varnel::testing {

// How the relay treats each datagram. Delay, jitter and the shares apply
// both ways unless a one-way delay is given.
struct RelaySettings {
  int roundTripMs = 0;  // half of it each way
  int toHostMs = -1;    // with toGuestMs (both >= 0): one-way delays instead
  int toGuestMs = -1;
  int jitterMs = 10;  // each datagram's delay varies by up to this, either way
  int lossPercent = 0;
  int duplicatePercent = 2;
  int reorderPercent = 2;  // held back a further 20-40 ms, so later ones pass it
  int burstEveryMs = 0;    // > 0: everything is lost for burstMs, this often
  int burstMs = 0;
  uint32_t seed = 1;
};

// A seeded UDP relay on 127.0.0.1 for the online tests: the guest connects to
// Port(); datagrams go on to the host's port and back, delayed, lost,
// doubled, reordered and lost in bursts as set. BlackOut() drops one way's
// datagrams for a while (a one-way outage); Cut() drops everything from then
// on, like a pulled cable. It runs on its own thread until destroyed.
class UdpRelay {
 public:
  enum class Way { kToHost, kToGuest, kBoth };

  UdpRelay(uint16_t hostPort, const RelaySettings& settings);
  ~UdpRelay();
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  uint16_t Port() const { return port_; }
  // Where the host listens, when it was not known at the start (a port the
  // host takes after the relay took its own, so the two cannot clash).
  void SetHostPort(uint16_t port) { hostPort_ = port; }
  void Cut() { cut_ = true; }
  // Drops what travels WAY from now on for FOR (datagrams already on their
  // way still arrive).
  void BlackOut(Way way, std::chrono::milliseconds length);
  int64_t Forwarded() const { return forwarded_; }

 private:
  void Run();
  bool Dark(bool toHost) const;

  RelaySettings settings_;
  int front_ = -1;  // faces the guest
  int back_ = -1;   // faces the host
  std::atomic<uint16_t> hostPort_;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> cut_{false};
  // Until when each way is dark, in steady-clock nanoseconds.
  std::atomic<int64_t> darkUntil_[2] = {0, 0};
  std::atomic<int64_t> forwarded_{0};
  std::thread thread_;
};

}  // namespace varnel::testing
