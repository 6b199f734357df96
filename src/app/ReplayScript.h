#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ReplayEvent.h"

namespace varnel {

// Parses a replay file. On a malformed line returns nothing and sets *error
// to a message naming the line.
std::optional<std::vector<ReplayEvent>> ParseReplay(std::string_view text, std::string* error);

// One event as a replay line (without the line break); parsing it gives the
// event back.
std::string FormatReplayEvent(const ReplayEvent& event);

}  // namespace varnel
