/*
 * Computes an MD5 digest in one call: it copies the input, pads it to whole 64-byte blocks, mixes
 * each block into four running words and writes those out low byte first.
 */
#include "reach/Md5.h"

#include <cmath>
#include <vector>

namespace varnel::reach {

std::array<uint8_t, 16> Md5(std::string_view data) {
  static constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                          5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                          4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                          6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
  static const auto kSine = [] {
    std::array<uint32_t, 64> k{};
    for (int i = 0; i < 64; ++i)
      k[size_t(i)] = uint32_t(std::floor(std::fabs(std::sin(double(i + 1))) * 4294967296.0));
    return k;
  }();
  std::vector<uint8_t> m(data.begin(), data.end());
  // Taken before padding, because the trailer must hold the length of the input alone.
  uint64_t bits = uint64_t(m.size()) * 8;
  // Three input bytes get 0x80, 52 zeros and 8 length bytes, 64 in all; 56 input bytes no longer
  // leave room for the length and spill into a second block.
  m.push_back(0x80);
  while (m.size() % 64 != 56) m.push_back(0);
  for (int i = 0; i < 8; ++i) m.push_back(uint8_t(bits >> (8 * i)));
  uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  for (size_t at = 0; at < m.size(); at += 64) {
    uint32_t w[16];
    for (int i = 0; i < 16; ++i)
      w[i] = uint32_t(m[at + 4 * size_t(i)]) | uint32_t(m[at + 4 * size_t(i) + 1]) << 8 |
             uint32_t(m[at + 4 * size_t(i) + 2]) << 16 | uint32_t(m[at + 4 * size_t(i) + 3]) << 24;
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (uint32_t i = 0; i < 64; ++i) {
      uint32_t f, g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      uint32_t t = d;
      d = c;
      c = b;
      uint32_t x = a + f + kSine[i] + w[g];
      // A left rotation; the shifts run from 4 to 23, so neither shift reaches 32, which would be
      // undefined.
      b = b + ((x << kShift[i]) | (x >> (32 - kShift[i])));
      a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
  }
  std::array<uint8_t, 16> out;
  // Byte 5, for example, is bits 8 to 15 of h[1], whatever the machine's byte order.
  for (int i = 0; i < 16; ++i) out[size_t(i)] = uint8_t(h[i / 4] >> (8 * (i % 4)));
  return out;
}

}  // namespace varnel::reach
