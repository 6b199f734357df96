#pragma once

#include <cstdint>

#include "battle/BattleArt.h"

namespace varnel::rollback {

// A hash of the game's rules as this build runs them, for the online
// handshake: two builds whose steps differ anywhere would drift apart, so
// they refuse each other at once instead. It plays a few fixed bouts (each
// weapon kind against the others, seeded controls) with the pictures' sizes
// the bout uses and hashes where they end.
uint64_t RulesFingerprint(const SideArt& player1Art, const SideArt& player2Art);

}  // namespace varnel::rollback
