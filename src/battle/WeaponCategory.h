#pragma once

#include <cstdint>

namespace varnel {

// Weapon categories; 1 is never used.
enum : uint8_t { wcSword = 0, wcMagic = 2, wcKnife = 3 };

constexpr bool IsWeaponCategory(uint8_t c) {
  return c == wcSword || c == wcMagic || c == wcKnife;
}

}  // namespace varnel
