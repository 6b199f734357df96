/*
 * Computes SHA-1 over a span of bytes and builds HMAC-SHA1 on top of it. The whole 64-byte blocks
 * are read straight from the input, then a padded tail from a stack buffer, and each goes through
 * one compression step that updates the five-word state in place. The HMAC hashes twice: the
 * padded key and the message, then the padded key and that first digest.
 */
#include "lobby/Sha1.h"

#include <vector>

namespace varnel::lobby {

namespace {

// `n` must be 1 to 31, as a 32-bit shift by 32 is undefined.
uint32_t Rotl(uint32_t v, int n) {
  return (v << n) | (v >> (32 - n));
}

void Block(std::array<uint32_t, 5>& h, const uint8_t* p) {
  uint32_t w[80];
  for (int i = 0; i < 16; ++i)
    w[i] =
        uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
  for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f, k;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5a827999;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ed9eba1;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8f1bbcdc;
    } else {
      f = b ^ c ^ d;
      k = 0xca62c1d6;
    }
    uint32_t t = Rotl(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = Rotl(b, 30);
    b = a;
    a = t;
  }
  // Added to the incoming state rather than replacing it, which chains the blocks: they must be
  // run in order.
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
}

}  // namespace

Sha1Digest Sha1(std::span<const uint8_t> data) {
  std::array<uint32_t, 5> h{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
  size_t whole = data.size() / 64 * 64;
  for (size_t at = 0; at < whole; at += 64) Block(h, data.data() + at);
  // The tail, the 0x80 marker and the bit length, in one or two blocks.
  uint8_t tail[128] = {};
  size_t rest = data.size() - whole;
  for (size_t i = 0; i < rest; ++i) tail[i] = data[whole + i];
  tail[rest] = 0x80;
  // The marker and the length take 9 bytes: a rest of 55 still fits one block, 56 needs two.
  size_t blocks = rest + 9 > 64 ? 2 : 1;
  uint64_t bits = uint64_t(data.size()) * 8;
  for (int i = 0; i < 8; ++i) tail[blocks * 64 - 1 - size_t(i)] = uint8_t(bits >> (8 * i));
  for (size_t b = 0; b < blocks; ++b) Block(h, tail + 64 * b);
  Sha1Digest out;
  for (int i = 0; i < 20; ++i) out[size_t(i)] = uint8_t(h[size_t(i / 4)] >> (24 - 8 * (i % 4)));
  return out;
}

Sha1Digest HmacSha1(std::string_view key, std::string_view message) {
  std::array<uint8_t, 64> k{};
  // A key longer than a block is replaced by its 20-byte digest; a shorter one is filled up to 64
  // by the zeros already in `k`.
  if (key.size() > 64) {
    Sha1Digest d = Sha1({reinterpret_cast<const uint8_t*>(key.data()), key.size()});
    std::copy(d.begin(), d.end(), k.begin());
  } else {
    std::copy(key.begin(), key.end(), k.begin());
  }
  std::vector<uint8_t> inner(64 + message.size());
  for (size_t i = 0; i < 64; ++i) inner[i] = k[i] ^ 0x36;
  std::copy(message.begin(), message.end(), inner.begin() + 64);
  Sha1Digest innerDigest = Sha1(inner);
  std::array<uint8_t, 84> outer{};
  for (size_t i = 0; i < 64; ++i) outer[i] = k[i] ^ 0x5c;
  std::copy(innerDigest.begin(), innerDigest.end(), outer.begin() + 64);
  return Sha1(outer);
}

}  // namespace varnel::lobby
