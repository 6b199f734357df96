#pragma once

// SHA-1 and HMAC-SHA1, only for the TURN server's shared-secret credentials:
// coturn checks a password that is the HMAC-SHA1 of the user name, so the
// lobby must make exactly that. Not used for anything that needs SHA-1 to be
// collision-proof.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace varnel::lobby {

using Sha1Digest = std::array<uint8_t, 20>;

Sha1Digest Sha1(std::span<const uint8_t> data);
Sha1Digest HmacSha1(std::string_view key, std::string_view message);

}  // namespace varnel::lobby
