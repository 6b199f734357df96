#pragma once

// Short-lived TURN credentials in coturn's shared-secret scheme
// (`use-auth-secret`): the user name is "EXPIRY:NAME" with EXPIRY in Unix
// seconds, the password the Base64 of HMAC-SHA1(secret, user name). The relay
// checks both without asking the lobby, and refuses the name once EXPIRY has
// passed, so a leaked pair is worth little.
#include <cstdint>
#include <string>
#include <string_view>

namespace varnel::lobby {

struct TurnCredentials {
  std::string username;
  std::string password;
  friend bool operator==(const TurnCredentials&, const TurnCredentials&) = default;
};

TurnCredentials MakeTurnCredentials(std::string_view secret, std::string_view name, int64_t expiresAt);
std::string Base64(std::string_view bytes);

}  // namespace varnel::lobby
