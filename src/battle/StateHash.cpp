// The state's hash: its bytes, eight at a time, through a multiply-rotate
// mix. The state has no padding the compiler fills in (BattleState.h makes
// sure), so equal states have equal bytes and every field counts by its bit
// pattern, floats and doubles included.
#include <cstring>

#include "battle/Battle.h"

namespace varnel {

namespace {

constexpr uint64_t kMul1 = 0x9e3779b97f4a7c15ull, kMul2 = 0xc2b2ae3d27d4eb4full;

inline uint64_t Rotl(uint64_t v, int r) {
  return (v << r) | (v >> (64 - r));
}

}  // namespace

static_assert(sizeof(BattleState) % 8 == 0);

// Four lanes take turns over the words, so the multiplications of
// neighbouring words do not wait for each other; then the lanes are folded.
uint64_t Hash(const BattleState& state) {
  constexpr size_t kWords = sizeof(BattleState) / 8;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&state);
  auto mix = [](uint64_t h, const unsigned char* at) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    return Rotl(h ^ (word * kMul2), 29) * kMul1;
  };
  uint64_t a = kMul1, b = kMul2, c = kMul1 ^ kMul2, d = sizeof(BattleState);
  constexpr size_t kWhole = kWords / 4 * 4;
  for (size_t i = 0; i < kWhole; i += 4) {
    a = mix(a, bytes + i * 8);
    b = mix(b, bytes + i * 8 + 8);
    c = mix(c, bytes + i * 8 + 16);
    d = mix(d, bytes + i * 8 + 24);
  }
  for (size_t i = kWhole; i < kWords; ++i) a = mix(a, bytes + i * 8);
  uint64_t h = 0;
  for (uint64_t l : {a, b, c, d}) h = Rotl(h ^ l, 23) * kMul2 + 0x52dce729;
  h ^= h >> 33;
  h *= kMul2;
  h ^= h >> 29;
  return h;
}

}  // namespace varnel
