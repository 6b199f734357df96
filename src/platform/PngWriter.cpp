/*
 * Turns 32-bit pixels into a complete PNG in memory and, for the file variant, writes those bytes
 * out. Pixels are filtered into a raw byte stream, a greedy LZ77 search compresses it bit by bit,
 * and the result is wrapped in checksummed chunks. The encoders differ only in whether a pixel's
 * top byte is kept. Their callers must supply at least width * height pixels; the file writer
 * tests this first.
 */
#include "platform/PngWriter.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace varnel {
namespace {

// Bits go out least significant first; Huffman codes are sent from their
// most significant bit, as deflate wants.
class BitWriter {
 public:
  std::vector<uint8_t> bytes;
  void Bits(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  void Code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  // Pads a partial byte with zero bits at its high end. With nothing buffered it adds no byte, so
  // a stream that ends on a byte boundary gets no stray zero.
  void Flush() {
    if (used_) bytes.push_back(current_), current_ = 0, used_ = 0;
  }

 private:
  void Bit(uint32_t b) {
    current_ |= static_cast<uint8_t>(b << used_);
    if (++used_ == 8) Flush();
  }
  uint8_t current_ = 0;
  int used_ = 0;
};

// Sends one symbol: below 256 a byte, 256 the end of the block, above it a match length. The range
// decides the code, so 143 goes out as 0xBF in 8 bits and 144 as 0x190 in 9.
void Literal(BitWriter& w, int v) {
  if (v < 144)
    w.Code(0x30 + v, 8);
  else if (v < 256)
    w.Code(0x190 + v - 144, 9);
  else if (v < 280)
    w.Code(v - 256, 7);
  else
    w.Code(0xC0 + v - 280, 8);
}

const int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int kDistBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                         33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void Match(BitWriter& w, int length, int distance) {
  // Searching down from the largest base needs a length of at least 3 and a distance of at least
  // 1, or it would run off the table. Length 14 stops at index 9 (base 13): symbol 266 with one
  // extra bit, set to 1.
  int code = 28;
  while (kLengthBase[code] > length) --code;
  Literal(w, 257 + code);
  w.Bits(length - kLengthBase[code], kLengthExtra[code]);
  int d = 29;
  while (kDistBase[d] > distance) --d;
  w.Code(d, 5);
  w.Bits(distance - kDistBase[d], kDistExtra[d]);
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  BitWriter w;
  w.Bits(1, 1);  // final block
  w.Bits(1, 2);  // fixed Huffman codes
  constexpr int kHashSize = 1 << 15, kWindow = 32768;
  // head holds the latest position for each hash, prev links a position to the one before it with
  // the same hash, and -1 ends a chain.
  std::vector<int> head(kHashSize, -1), prev(data.size(), -1);
  auto hash = [&](size_t i) {
    return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (kHashSize - 1);
  };
  size_t i = 0;
  while (i < data.size()) {
    int bestLength = 0, bestDistance = 0;
    if (i + 2 < data.size()) {
      int h = hash(i);
      int candidate = head[h];
      // Chains run from newest to oldest, so the first candidate beyond the window ends the
      // search. The limit of 32 tries bounds the work on long flat runs.
      for (int tries = 0; candidate >= 0 && tries < 32; ++tries, candidate = prev[candidate]) {
        int distance = static_cast<int>(i) - candidate;
        if (distance > kWindow) break;
        int length = 0;
        // Hashes can collide, so the bytes are compared from the start. A match may run past i
        // into bytes it produces itself: after one zero, a run of zeros matches at distance 1.
        while (length < 258 && i + length < data.size() && data[candidate + length] == data[i + length])
          ++length;
        if (length > bestLength) bestLength = length, bestDistance = distance;
        if (length == 258) break;
      }
    }
    size_t step = bestLength >= 3 ? bestLength : 1;
    if (bestLength >= 3)
      Match(w, bestLength, bestDistance);
    else
      Literal(w, data[i]);
    // Bytes inside a match are entered in the chains too, so later data can refer to them.
    for (size_t k = 0; k < step; ++k, ++i) {
      if (i + 2 < data.size()) {
        int h = hash(i);
        prev[i] = head[h];
        head[h] = static_cast<int>(i);
      }
    }
  }
  Literal(w, 256);
  w.Flush();
  return w.bytes;
}

uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  Put32(out, static_cast<uint32_t>(body.size()));
  // The checksum covers the type and body but not the length, so it starts after those four bytes.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc(out.data() + start, out.size() - start, 0));
}

// Rows of 3 (RGB) or 4 (RGBA) bytes a pixel, each row with the "sub" filter:
// flat runs become zeros, which LZ77 eats.
std::vector<uint8_t> Encode(int width, int height, std::span<const uint32_t> pixels, bool alpha) {
  const int channels = alpha ? 4 : 3;
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (width * channels + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(1);
    uint32_t left = 0;
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      // The cast keeps each difference modulo 256, which a decoder undoes by adding: 0x102030
      // after 0x0F2131 gives 01 FF FF.
      for (int s = 16; s >= 0; s -= 8) raw.push_back(static_cast<uint8_t>((p >> s) - (left >> s)));
      if (alpha) raw.push_back(static_cast<uint8_t>((p >> 24) - (left >> 24)));
      left = p;
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  std::vector<uint8_t> deflated = Deflate(raw);
  z.insert(z.end(), deflated.begin(), deflated.end());
  // Adler-32 of the filtered bytes, taken before compression, closes the zlib stream.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  Put32(z, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, static_cast<uint32_t>(width));
  Put32(ihdr, static_cast<uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(alpha ? 6 : 2), 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint32_t> xrgb) {
  return Encode(width, height, xrgb, false);
}

std::vector<uint8_t> EncodePngWithAlpha(int width, int height, std::span<const uint32_t> argb) {
  return Encode(width, height, argb, true);
}

bool WritePng(const std::string& path, int width, int height, std::span<const uint32_t> xrgb,
              std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (width <= 0 || height <= 0 || xrgb.size() < static_cast<size_t>(width) * height)
    return fail("the picture is empty");
  std::vector<uint8_t> png = EncodePng(width, height, xrgb);
  // Cleared so that a write failing without setting errno is not blamed on an older error.
  errno = 0;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return fail(std::strerror(errno));
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  int why = ok ? 0 : errno;
  // Closing flushes what is still buffered, so a full disk may show only here. An earlier write
  // error keeps its own reason.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    why = errno;
  }
  return ok || fail(why ? std::strerror(why) : "write failed");
}

}  // namespace varnel
