#pragma once

// A room code for play without a lobby: the host's public IPv4 address and
// port (a port its router maps to it) written in the room codes' letters,
// twelve of them with a 6-bit check (a mistyped code is caught 63 times in
// 64), shown in groups of four: "KXRT-QMAB-CDEF". Six letters are a lobby's
// room; twelve are this.
#include <optional>
#include <string>
#include <string_view>

#include "lobby/Endpoint.h"

namespace varnel::lobby {

inline constexpr int kDirectCodeLength = 12;

std::string DirectCodeOf(const Endpoint& v4);
// The address a direct code carries; nothing if it is none (or mistyped).
std::optional<Endpoint> EndpointOfDirectCode(std::string_view typed);

}  // namespace varnel::lobby
