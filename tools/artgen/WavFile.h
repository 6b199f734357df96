#pragma once

#include <cstdint>
#include <vector>

namespace varnel::artgen {

// A plain PCM wave file: 44-byte header (a 16-byte fmt chunk, then data) and
// 16-bit samples, interleaved when there are two channels.
std::vector<uint8_t> EncodeWav(int channels, int rate, const std::vector<int16_t>& samples);

}  // namespace varnel::artgen
