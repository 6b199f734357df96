#pragma once

#include <string>

#include "replay/BoutReplay.h"

namespace varnel::replay {

// The replay's file bytes, docs/replay-format.md. Names are fitted with
// FitName; every other field is written as it is, so a replay that breaks
// the format's rules (runs not covering the ticks, a wrong mark count) gives
// bytes the reader refuses: the store reads each file back before saving it.
std::string EncodeReplay(const BoutReplay& replay);

}  // namespace varnel::replay
