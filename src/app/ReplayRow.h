#pragma once

#include <string>

#include "replay/ReplayStore.h"

namespace varnel {

// A row of the replays page: when (local time), the mode, who played (by
// name, the CPU by its level), how long and who won, e.g.
// "12/18 17:00 CPU アリス対CPU Lv3 1:05 アリスの勝ち"; a file that does not
// read says so with its name.
std::string ReplayRowText(const replay::ReplayEntry& entry);

}  // namespace varnel
