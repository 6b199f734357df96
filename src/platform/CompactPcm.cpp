#include "platform/CompactPcm.h"

#include <algorithm>
#include <cstring>

namespace varnel {
namespace {

// Per block: a 16-bit frame count, then per channel one byte of Rice
// parameter and the residuals. A quotient this long is an escape: the value
// follows in kRawBits.
constexpr int kEscape = 24, kRawBits = 24;

class BitWriter {
 public:
  explicit BitWriter(uint8_t* out) : out_(out) {}
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) PutBit((value >> i) & 1);
  }
  void PutBit(uint32_t bit) {
    acc_ = static_cast<uint8_t>((acc_ << 1) | bit);
    if (++filled_ == 8) out_[size_++] = acc_, acc_ = 0, filled_ = 0;
  }
  void PutZeros(int count) {
    for (int i = 0; i < count; ++i) PutBit(0);
  }
  size_t Flush() {
    if (filled_) out_[size_++] = static_cast<uint8_t>(acc_ << (8 - filled_)), acc_ = 0, filled_ = 0;
    return size_;
  }

 private:
  uint8_t* out_;
  size_t size_ = 0;
  uint8_t acc_ = 0;
  int filled_ = 0;
};

// Reads with one unaligned 64-bit load per value: the coded bytes end in
// kPadding spare bytes, so a load near the end stays inside them.
constexpr size_t kPadding = 8;

class BitReader {
 public:
  explicit BitReader(const uint8_t* in) : in_(in) {}
  // The next 57 bits or more, first bit highest.
  uint64_t Peek() const {
    uint64_t word;
    std::memcpy(&word, in_ + (at_ >> 3), sizeof word);
    return __builtin_bswap64(word) << (at_ & 7);
  }
  void Skip(size_t bits) { at_ += bits; }
  size_t Position() const { return at_; }

 private:
  const uint8_t* in_;
  size_t at_ = 0;
};

uint32_t ZigZag(int32_t r) {
  return r >= 0 ? static_cast<uint32_t>(r) << 1 : (static_cast<uint32_t>(-(r + 1)) << 1) | 1;
}
int32_t UnZigZag(uint32_t u) {
  return (u & 1) ? -static_cast<int32_t>(u >> 1) - 1 : static_cast<int32_t>(u >> 1);
}

// The channel to code: left, or right minus left.
int32_t Channel(const int16_t* frames, size_t i, int channel) {
  int32_t left = frames[2 * i];
  return channel == 0 ? left : frames[2 * i + 1] - left;
}

// Worst case of one block: escapes everywhere.
size_t BlockBound() {
  return 2 + 2 * (1 + (static_cast<size_t>(kEscape + 1 + kRawBits) * CompactPcm::kBlockFrames + 7) / 8);
}

}  // namespace

CompactPcm::CompactPcm(size_t totalFrames) {
  blockCapacity_ = (totalFrames + kBlockFrames - 1) / kBlockFrames + 1;
  capacity_ = blockCapacity_ * BlockBound() + kPadding;
  // Not value-initialised: pages count as memory only once a block is written.
  bytes_.reset(new uint8_t[capacity_]);
  offsets_.reset(new size_t[blockCapacity_ + 1]);
  offsets_[0] = 0;
  pending_.reserve(2 * kBlockFrames);
}

void CompactPcm::Append(const int16_t* frames, size_t count) {
  while (count > 0) {
    size_t room = kBlockFrames - pending_.size() / 2;
    size_t take = std::min(room, count);
    if (pending_.empty() && take == kBlockFrames) {
      CodeBlock(frames, take);  // a whole block straight from the caller
    } else {
      pending_.insert(pending_.end(), frames, frames + 2 * take);
      if (pending_.size() == 2 * kBlockFrames) {
        CodeBlock(pending_.data(), kBlockFrames);
        pending_.clear();
      }
    }
    frames += 2 * take;
    count -= take;
  }
}

void CompactPcm::Finish() {
  if (!pending_.empty()) {
    CodeBlock(pending_.data(), pending_.size() / 2);
    pending_.clear();
  }
  finished_.store(true, std::memory_order_release);
}

void CompactPcm::CodeBlock(const int16_t* frames, size_t count) {
  size_t block = readyBlocks_.load(std::memory_order_relaxed);
  if (block >= blockCapacity_) return;  // longer than said: the rest is dropped
  uint8_t* out = bytes_.get() + used_;
  out[0] = static_cast<uint8_t>(count >> 8), out[1] = static_cast<uint8_t>(count);
  size_t size = 2;
  uint32_t residuals[kBlockFrames];
  for (int channel = 0; channel < 2; ++channel) {
    int32_t x1 = 0, x2 = 0;
    for (size_t i = 0; i < count; ++i) {
      int32_t x = Channel(frames, i, channel);
      residuals[i] = ZigZag(x - (2 * x1 - x2));
      x2 = x1, x1 = x;
    }
    // The Rice parameter that codes the block shortest: near the logarithm
    // of the mean residual, so only its neighbours are tried.
    uint64_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum += residuals[i];
    int guess = 0;
    while (guess < 20 && (uint64_t{count} << (guess + 1)) <= sum) ++guess;
    int bestK = 0;
    uint64_t bestBits = UINT64_MAX;
    for (int k = std::max(guess - 1, 0); k <= std::min(guess + 1, 20); ++k) {
      uint64_t bits = 0;
      for (size_t i = 0; i < count; ++i) {
        uint32_t q = residuals[i] >> k;
        bits += q >= kEscape ? kEscape + 1 + kRawBits : q + 1 + k;
      }
      if (bits < bestBits) bestBits = bits, bestK = k;
    }
    out[size++] = static_cast<uint8_t>(bestK);
    BitWriter w(out + size);
    for (size_t i = 0; i < count; ++i) {
      uint32_t u = residuals[i], q = u >> bestK;
      if (q >= kEscape) {
        w.PutZeros(kEscape);
        w.PutBit(1);
        w.Put(u, kRawBits);
      } else {
        w.PutZeros(static_cast<int>(q));
        w.PutBit(1);
        w.Put(u & ((1u << bestK) - 1), bestK);
      }
    }
    size += w.Flush();
  }
  used_ += size;
  std::memset(bytes_.get() + used_, 0, kPadding);  // what the reader's last load sees
  offsets_[block + 1] = used_;
  // The block first, so that a reader who sees the frames finds their block.
  readyBlocks_.store(block + 1, std::memory_order_release);
  readyFrames_.store(readyFrames_.load(std::memory_order_relaxed) + count, std::memory_order_release);
}

size_t CompactPcm::DecodeBlock(size_t block, int16_t* out) const {
  if (block >= readyBlocks_.load(std::memory_order_acquire)) return 0;
  const uint8_t* in = bytes_.get() + offsets_[block];
  size_t count = std::min<size_t>((size_t{in[0]} << 8) | in[1], kBlockFrames);
  in += 2;
  for (int channel = 0; channel < 2; ++channel) {
    int k = std::min<int>(*in++, 20);
    BitReader r(in);
    int32_t x1 = 0, x2 = 0;
    for (size_t i = 0; i < count; ++i) {
      uint64_t word = r.Peek();
      int zeros = word ? __builtin_clzll(word) : 64;
      uint32_t u;
      if (zeros >= kEscape) {
        r.Skip(kEscape + 1);
        u = static_cast<uint32_t>(r.Peek() >> (64 - kRawBits));
        r.Skip(kRawBits);
      } else {
        uint64_t rest = word << (zeros + 1);
        u = (static_cast<uint32_t>(zeros) << k) | (k ? static_cast<uint32_t>(rest >> (64 - k)) : 0);
        r.Skip(static_cast<size_t>(zeros) + 1 + k);
      }
      // Coded values stay within 17 bits; the clamp only keeps the
      // arithmetic defined whatever the bits say.
      int32_t x = std::clamp(UnZigZag(u) + 2 * x1 - x2, -65536, 65536);
      x2 = x1, x1 = x;
      if (channel == 0) {
        out[2 * i] = static_cast<int16_t>(x);
      } else {
        out[2 * i + 1] = static_cast<int16_t>(out[2 * i] + x);
      }
    }
    in += (r.Position() + 7) / 8;
  }
  return count;
}

}  // namespace varnel
