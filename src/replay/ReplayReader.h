#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "replay/BoutReplay.h"

namespace varnel::replay {

// Reads a replay file's bytes, strictly: the first thing that breaks the
// format (docs/replay-format.md) refuses the whole file with a message
// saying what and where, and nothing is returned. Memory stays bounded by
// the file's own size, whatever its counts claim. Every file it accepts is
// the one EncodeReplay writes for the result, byte for byte.
std::optional<BoutReplay> DecodeReplay(std::string_view bytes, std::string* error);

}  // namespace varnel::replay
