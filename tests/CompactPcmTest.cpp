// The tune's compact form: whatever goes in comes out bit for bit, at every
// block boundary and with the extreme values a 16-bit stereo tune can hold,
// and it is smaller than the samples for music-like sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/CompactPcm.h"

namespace varnel {
namespace {

std::vector<int16_t> Decoded(const CompactPcm& pcm) {
  std::vector<int16_t> out;
  std::vector<int16_t> block(2 * CompactPcm::kBlockFrames);
  for (size_t b = 0;; ++b) {
    size_t n = pcm.DecodeBlock(b, block.data());
    if (n == 0) break;
    out.insert(out.end(), block.begin(), block.begin() + 2 * static_cast<std::ptrdiff_t>(n));
  }
  return out;
}

TEST(CompactPcm, EverySignalComesBackBitForBit) {
  std::mt19937 random(16);
  struct Case {
    const char* name;
    size_t frames;
    std::function<std::pair<int, int>(size_t)> sample;
  } cases[] = {
      {"silence", 5000,
       [](size_t) {
         return std::pair{0, 0};
       }},
      {"one frame", 1,
       [](size_t) {
         return std::pair{-32768, 32767};
       }},
      {"a block less one", CompactPcm::kBlockFrames - 1,
       [](size_t i) {
         return std::pair{int(i % 200) - 100, int(i % 300)};
       }},
      {"a block exactly", CompactPcm::kBlockFrames,
       [](size_t i) {
         return std::pair{int(i) * 7 % 65536 - 32768, -int(i) * 3 % 32768};
       }},
      {"the widest steps",  // full scale, each channel against the other
       3 * CompactPcm::kBlockFrames + 5,
       [](size_t i) {
         return i % 2 ? std::pair{-32768, 32767} : std::pair{32767, -32768};
       }},
      {"noise", 2 * CompactPcm::kBlockFrames + 1,
       [&](size_t) {
         return std::pair{int(random() % 65536) - 32768, int(random() % 65536) - 32768};
       }},
      {"two tones", 3 * CompactPcm::kBlockFrames,
       [](size_t i) {
         return std::pair{int(12000 * std::sin(i * 0.031)),
                          int(9000 * std::sin(i * 0.047) + 3000 * std::sin(i * 0.5))};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int16_t> samples;
    for (size_t i = 0; i < c.frames; ++i) {
      auto [l, r] = c.sample(i);
      samples.push_back(static_cast<int16_t>(l));
      samples.push_back(static_cast<int16_t>(r));
    }
    CompactPcm pcm(c.frames);
    // In pieces of odd sizes, as the decoder hands them over.
    for (size_t at = 0, piece = 1; at < c.frames; at += piece, piece = piece * 3 + 1)
      pcm.Append(samples.data() + 2 * at, std::min(piece, c.frames - at));
    EXPECT_FALSE(pcm.Finished());
    EXPECT_EQ(pcm.Frames(), c.frames / CompactPcm::kBlockFrames * CompactPcm::kBlockFrames);
    pcm.Finish();
    EXPECT_TRUE(pcm.Finished());
    EXPECT_EQ(pcm.Frames(), c.frames);
    EXPECT_EQ(Decoded(pcm), samples);
    if (std::string(c.name) == "two tones") {
      EXPECT_LT(pcm.CodedBytes(), samples.size() * 2 * 3 / 4);
    }
  }
}

TEST(CompactPcm, FramesBeyondWhatWasSaidAreDroppedNotWrittenPastTheEnd) {
  std::vector<int16_t> samples(2 * 3 * CompactPcm::kBlockFrames, 1234);
  CompactPcm pcm(CompactPcm::kBlockFrames);  // room for one block and a spare
  pcm.Append(samples.data(), 3 * CompactPcm::kBlockFrames);
  pcm.Finish();
  EXPECT_EQ(pcm.Frames(), 2 * CompactPcm::kBlockFrames);
  std::vector<int16_t> out = Decoded(pcm);
  EXPECT_EQ(out, std::vector<int16_t>(samples.begin(), samples.begin() + 2 * 2 * CompactPcm::kBlockFrames));
}

}  // namespace
}  // namespace varnel
