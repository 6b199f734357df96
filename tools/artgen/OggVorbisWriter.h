#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnel::artgen {

// Encodes stereo float samples as Ogg Vorbis with loop tags. The stream
// serial number and the encoder settings are fixed, so the same samples
// always give the same bytes.
class OggVorbisWriter {
 public:
  // left/right in [-1, 1]; quality as for vorbis VBR (-0.1 .. 1.0).
  static std::vector<uint8_t> Encode(const std::vector<float>& left, const std::vector<float>& right,
                                     int rate, float quality, const std::vector<std::string>& comments);
};

}  // namespace varnel::artgen
