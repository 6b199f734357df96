#pragma once

// Asks the home router to forward a public UDP port to ours: UPnP-IGD first
// (Debian's miniupnpc), then NAT-PMP (libnatpmp). The asking runs on its own
// thread, so the frame loop never waits on a router; Result() says whether it
// is done. Discovery is bounded (1 s for UPnP's answer, the rest of 2 s for
// NAT-PMP). The mapping is removed again by Remove() or the destructor, when
// the match ends, so a router is not left with ports open for nobody.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "lobby/Endpoint.h"

namespace varnel::reach {

class PortMapper {
 public:
  enum class Method { kNone, kUpnp, kNatPmp };
  struct Mapping {
    Method method = Method::kNone;
    lobby::Endpoint external;  // the router's public address (0.0.0.0 when it did not say) and port
    std::string why;           // when none: what was tried and what came of it
  };

  // Starts asking for the UDP port `localPort`, forwarded from the same
  // public port where the router allows it.
  explicit PortMapper(uint16_t localPort, int boundMs = 2000);
  ~PortMapper();
  PortMapper(const PortMapper&) = delete;
  PortMapper& operator=(const PortMapper&) = delete;

  // The outcome once the asking is over.
  std::optional<Mapping> Result() const;
  // Takes the mapping back (blocking for at most about a second).
  void Remove();
  static const char* Name(Method m);

 private:
  void Ask();
  bool TryUpnp(int delayMs, std::string* why);
  bool TryNatPmp(int boundMs, std::string* why);

  uint16_t localPort_;
  int boundMs_;
  std::atomic<bool> done_{false};
  mutable std::mutex mutex_;
  Mapping mapping_;
  // What removing a UPnP mapping needs: the router's control URL.
  std::string controlUrl_, serviceType_;
  std::thread worker_;
  bool removed_ = false;
};

}  // namespace varnel::reach
