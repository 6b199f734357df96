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

uint64_t Hash(const BattleState& state) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&state);
  uint64_t h = sizeof(BattleState) * kMul1;
  for (size_t i = 0; i < sizeof(BattleState); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h ^= Rotl(word * kMul2, 31) * kMul1;
    h = Rotl(h, 27) * 5 + 0x52dce729;
  }
  h ^= h >> 33;
  h *= kMul2;
  h ^= h >> 29;
  return h;
}

}  // namespace varnel
