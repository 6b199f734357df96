/*
 * Makes a relay login from a secret, a name and an expiry; the user name is put together first,
 * because the password is a keyed hash of that exact text.
 */
#include "lobby/TurnCredentials.h"

#include "lobby/Sha1.h"

namespace varnel::lobby {

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Through uint8_t first, or a negative char would sign-extend over the other bits.
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) v |= uint8_t(bytes[i + 2]);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    // One byte left over ends in `==`, two in `=`, so a 20-byte digest makes 28 characters.
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

TurnCredentials MakeTurnCredentials(std::string_view secret, std::string_view name, int64_t expiresAt) {
  TurnCredentials c;
  c.username = std::to_string(expiresAt) + ":" + std::string(name);
  Sha1Digest mac = HmacSha1(secret, c.username);
  c.password = Base64({reinterpret_cast<const char*>(mac.data()), mac.size()});
  return c;
}

}  // namespace varnel::lobby
