#pragma once

#include <cstdint>
#include <initializer_list>

#include "input/TDDIDDebugOption.h"

namespace varnel {

// A set of debug options in one byte, bit n = option n.
class TDDIDDebugOptions {
 public:
  constexpr TDDIDDebugOptions() = default;
  constexpr TDDIDDebugOptions(std::initializer_list<TDDIDDebugOption> options) {
    for (TDDIDDebugOption o : options) bits_ = static_cast<uint8_t>(bits_ | (1u << o));
  }

  constexpr bool Contains(TDDIDDebugOption option) const { return (bits_ >> option) & 1; }
  constexpr uint8_t Bits() const { return bits_; }

  friend constexpr bool operator==(TDDIDDebugOptions, TDDIDDebugOptions) = default;

 private:
  uint8_t bits_ = 0;
};

}  // namespace varnel
