/*
 * Packs an IPv4 address and port into twelve letters and unpacks them again. The number holds 48
 * data bits above 6 check bits and is written in base kRoomCodeLetters.size(), most significant
 * letter first.
 */
#include "lobby/DirectCode.h"

#include "lobby/RoomCode.h"

namespace varnel::lobby {

namespace {

uint64_t Data(const Endpoint& e) {
  return uint64_t(e.address[0]) << 40 | uint64_t(e.address[1]) << 32 | uint64_t(e.address[2]) << 24 |
         uint64_t(e.address[3]) << 16 | e.port;
}

// Six bits of check over the 48 of data: a multiply-and-fold, so that any
// one letter changed changes it.
uint64_t Check(uint64_t data) {
  return ((data * 0x9e3779b97f4a7c15ull) >> 58) & 63;
}

}  // namespace

std::string DirectCodeOf(const Endpoint& v4) {
  uint64_t n = Data(v4) << 6 | Check(Data(v4));
  std::string letters(size_t(kDirectCodeLength), 'A');
  for (int i = kDirectCodeLength - 1; i >= 0; --i) {
    // The remainder is the lowest digit, so the letters fill from the right.
    letters[size_t(i)] = kRoomCodeLetters[n % kRoomCodeLetters.size()];
    n /= kRoomCodeLetters.size();
  }
  return letters.substr(0, 4) + "-" + letters.substr(4, 4) + "-" + letters.substr(8, 4);
}

std::optional<Endpoint> EndpointOfDirectCode(std::string_view typed) {
  uint64_t n = 0;
  int count = 0;
  for (char c : typed) {
    if (c == ' ' || c == '-') continue;
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    size_t digit = kRoomCodeLetters.find(c);
    if (digit == std::string_view::npos || ++count > kDirectCodeLength) return std::nullopt;
    n = n * kRoomCodeLetters.size() + digit;
  }
  // A code uses 48 + 6 = 54 bits, so a larger number can't have come from DirectCodeOf.
  if (count != kDirectCodeLength || n >> 54) return std::nullopt;
  uint64_t data = n >> 6;
  if (Check(data) != (n & 63)) return std::nullopt;
  Endpoint e = Endpoint::V4(uint32_t(data >> 16), uint16_t(data & 0xffff));
  if (e.port == 0) return std::nullopt;
  return e;
}

}  // namespace varnel::lobby
