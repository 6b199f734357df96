#pragma once

#include <cstdint>
#include <span>

#include "net/Messages.h"

namespace varnel::net {

struct Identity;

// What a waiting host makes of a packet from a peer it has not greeted yet:
// anything but a well-formed Hello is nothing (the peer stays a stranger); a
// Hello of this protocol and these rules is a guest to accept; any other
// Hello is refused, with the reason the peer is told.
struct Greeting {
  enum class Verdict { kNothing, kAccept, kRefuse } verdict = Verdict::kNothing;
  RefuseReason reason = RefuseReason::kVersion;  // with kRefuse
  Hello hello;                                   // with kAccept or kRefuse

  static Greeting Of(std::span<const uint8_t> packet, const Identity& me);
};

}  // namespace varnel::net
