#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

// Writes 0x00RRGGBB pixels (row-major) as a 24-bit PNG. The image data is
// stored uncompressed (deflate "stored" blocks): screenshots and sheets are
// for looking at, not for shipping, so no compression library is needed.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& xrgb);

// The same PNG as bytes, for callers that keep it in memory.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& xrgb);

}  // namespace varnel
