#pragma once

#include <cstdint>

namespace varnel::cp932 {

// Code page 932 (Shift-JIS) to Unicode, generated from the C library's own
// converter by tools/cp932/gen-cp932-table.sh. 0 marks a byte or a pair that
// is not a character.
constexpr int kLeadCount = 60;  // lead bytes 0x81..0x9F, 0xE0..0xFC
constexpr int kTrailFirst = 0x40, kTrailLast = 0xFC;
constexpr int kTrailCount = kTrailLast - kTrailFirst + 1;

// Single bytes 0x80..0xFF (the half-width katakana; everything else is 0).
extern const uint16_t kSingle[128];
// Pairs: row of the lead byte, column trail − kTrailFirst.
extern const uint16_t kDouble[kLeadCount][kTrailCount];

// The table row of a lead byte, or −1 when the byte starts no pair.
constexpr int LeadRow(uint8_t b) {
  if (b >= 0x81 && b <= 0x9F) return b - 0x81;
  if (b >= 0xE0 && b <= 0xFC) return b - 0xE0 + 0x1F;
  return -1;
}

}  // namespace varnel::cp932
