#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"
#include "platform/Color.h"

namespace varnel::artgen {

// An uncompressed 8-bit Windows bitmap (bottom-up, 256-entry palette, rows
// padded to four bytes) holding a canvas.
std::vector<uint8_t> EncodeBmp(const Canvas& canvas, const Palette& palette);

}  // namespace varnel::artgen
