#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "replay/BoutReplay.h"
#include "replay/ReplayFormat.h"

namespace varnel::replay {

// Reads a replay file's bytes, strictly: the first thing that breaks the
// format (docs/replay-format.md) refuses the whole file with a message
// saying what and where, and nothing is returned. Memory stays bounded by
// the file's own size, whatever its counts claim. Every file it accepts is
// the one EncodeReplay writes for the result, byte for byte.
std::optional<BoutReplay> DecodeReplay(std::string_view bytes, std::string* error);

// Reads only the first part of a file (the header and the tick count) with
// the same checks, from bytes that may go on past it or stop right after
// it: what a list of replays needs, without reading whole files. The runs,
// events and marks are left empty and the checksum is not checked.
std::optional<BoutReplay> DecodeReplayHead(std::string_view bytes, std::string* error);

// The most bytes that first part takes.
inline constexpr size_t kMaxHeadBytes =
    8 + 2 + 8 + 1 + 1 + 8 + 2 * (1 + 1 + 8 + 1 + 1 + 1 + kMaxNameBytes) + 4;

}  // namespace varnel::replay
