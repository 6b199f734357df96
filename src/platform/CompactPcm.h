#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

// A stereo 16-bit tune held in memory losslessly in about two thirds of its
// size, and cheap to play: blocks of 4096 frames, the left channel and the
// right one's difference from it each predicted from the two samples before
// and the residuals Rice-coded. Blocks stand alone, so playing can start at
// any block.
//
// One thread appends (the decoder at start-up) while another reads (the
// audio callback): what Frames() reports is complete and never moves.
class CompactPcm {
 public:
  static constexpr size_t kBlockFrames = 4096;

  // Room for a tune of up to `totalFrames` frames; nothing is resident until
  // written.
  explicit CompactPcm(size_t totalFrames);

  // Appends interleaved stereo frames; full blocks are coded at once.
  void Append(const int16_t* frames, size_t count);
  // Codes what is left; no more frames follow.
  void Finish();
  bool Finished() const { return finished_.load(std::memory_order_acquire); }

  // Frames ready to read.
  size_t Frames() const { return readyFrames_.load(std::memory_order_acquire); }
  // Bytes the coded blocks take.
  size_t CodedBytes() const { return used_; }
  // Decodes block `block` (its frames, interleaved, into `out`, room for
  // kBlockFrames frames) and returns its frame count; 0 past the ready blocks.
  size_t DecodeBlock(size_t block, int16_t* out) const;

 private:
  void CodeBlock(const int16_t* frames, size_t count);

  size_t capacity_ = 0, blockCapacity_ = 0;
  std::unique_ptr<uint8_t[]> bytes_;
  std::unique_ptr<size_t[]> offsets_;  // where each block starts, and one past the last
  size_t used_ = 0;
  std::vector<int16_t> pending_;
  std::atomic<size_t> readyBlocks_{0}, readyFrames_{0};
  std::atomic<bool> finished_{false};
};

}  // namespace varnel
