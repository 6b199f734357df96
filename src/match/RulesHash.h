#pragma once

#include <cstdint>

#include "battle/BattleArt.h"

namespace varnel {

// The rules' fingerprint of this build over every catalogue weapon with
// these pictures' sizes: what a replay's header keeps and what the online
// handshake compares. Worked out once per pair of sizes and kept.
uint64_t RulesHash(const SideArt& player1Art, const SideArt& player2Art);

}  // namespace varnel
