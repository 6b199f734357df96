#pragma once

#include <string>

#include "replay/ReplayStore.h"

namespace varnel {

// A row of the replays page: when (local time), the mode, both weapons and
// who won, e.g. "12/18 17:00 対戦 魔3対短剣 1P勝ち"; a file that does not
// read says so with its name.
std::string ReplayRowText(const replay::ReplayEntry& entry);

}  // namespace varnel
