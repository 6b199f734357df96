#pragma once

#include <cstdint>
#include <string_view>

namespace varnel::replay {

// CRC-32 (the IEEE polynomial, as in zip and PNG). A replay ends in the CRC
// of everything before it, which catches every burst of damage up to 32 bits.
uint32_t Crc32(std::string_view bytes);

}  // namespace varnel::replay
