#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnel::artgen {

// Writes 0x00RRGGBB pixels as a deflate-compressed 24-bit PNG. The sheets
// are mostly flat colour, and stored uncompressed they would be tens of
// megabytes in the repository; a small LZ77 with fixed Huffman codes is
// enough to make them small.
class CompactPng {
 public:
  static std::vector<uint8_t> Encode(int width, int height, const std::vector<uint32_t>& xrgb);
  static bool Write(const std::string& path, int width, int height, const std::vector<uint32_t>& xrgb);
};

}  // namespace varnel::artgen
