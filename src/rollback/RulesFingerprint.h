#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "battle/Battle.h"
#include "battle/BattleArt.h"

namespace varnel::rollback {

// A hash of the game's rules as this build runs them, for the online
// handshake and the replays' rules check: two builds whose steps differ
// anywhere would drift apart, so they refuse each other at once instead. It
// plays a fixed bout of every weapon given against every one (each on both
// sides) with the pictures' sizes the bout uses, the controls a seeded
// stream that reaches every attack, and hashes every state on the way; so
// the weapons' table, the pictures' sizes and every rule those bouts meet
// are in it.
uint64_t RulesFingerprint(std::span<const FighterDef> weapons, const SideArt& player1Art,
                          const SideArt& player2Art);

// The fingerprint's bouts, state by state after each step, for a check of
// what they reach.
void FingerprintBouts(std::span<const FighterDef> weapons, const SideArt& player1Art,
                      const SideArt& player2Art, const std::function<void(const BattleState&)>& seen);

}  // namespace varnel::rollback
