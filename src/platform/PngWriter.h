#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace varnel {

// Writes 0x00RRGGBB pixels (row-major) as a 24-bit PNG. Rows use the "sub"
// filter and a small LZ77 with deflate's fixed Huffman codes: screenshots and
// sheets are mostly flat colour, so that is enough to keep them small without
// a compression library. On failure *error (if given) says why.
bool WritePng(const std::string& path, int width, int height, std::span<const uint32_t> xrgb,
              std::string* error = nullptr);

// The same PNG as bytes, for callers that keep it in memory.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint32_t> xrgb);

// 0xAARRGGBB pixels (straight alpha) as a 32-bit PNG, for pictures that are
// shown over something else (the game's icons).
std::vector<uint8_t> EncodePngWithAlpha(int width, int height, std::span<const uint32_t> argb);

}  // namespace varnel
