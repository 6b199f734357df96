#pragma once

#include <cstdint>
#include <initializer_list>

#include "battle/BattleArt.h"
#include "battle/BattleState.h"
#include "battle/TickInput.h"

namespace varnel {

// The headless battle: a bout made from two fighter definitions, stepped one
// tick at a time with both players' controls, and hashed. Nothing here reads
// a device, plays a sound, draws or keeps state of its own: the caller owns
// the BattleState and does what the step's events ask.

// One fighter of a new bout: the weapon record it carries, with its special
// move (the catalogue's column: 1 the second jump, 2 the knife's stab, 0
// none).
struct FighterDef {
  int8_t index = 0;
  uint8_t category = 0;
  uint8_t power = 0;
  uint8_t size = 0;
  uint8_t special = 0;
};

// A new bout: player 1's and player 2's weapons and the sizes of both sides'
// pictures.
struct BattleDef {
  FighterDef fighters[2];
  SideArt art[2];
};

// Sound cues a step starts.
enum class BattleCue : uint8_t { MagicHit, Hit };

// What the outside must do after a step: the cues it started, in order, and
// whether the bout is decided (a fallen fighter took its step).
struct StepEvents {
  static constexpr int kMaxCues = 8;
  BattleCue cues[kMaxCues] = {};
  uint8_t cueCount = 0;
  bool boutOver = false;

  void Cue(BattleCue cue) {
    if (cueCount < kMaxCues) cues[cueCount++] = cue;
  }
};

// Both fighters standing at their starts with their parts, not yet posed.
BattleState NewBout(const BattleDef& def);

// The same two fighters afresh: at their starts, full hit points, nothing
// in flight, tick 0 (the next round of a match).
BattleState NewRound(const BattleState& previous);

// One tick of the bout.
StepEvents Step(BattleState& state, const TickInput& input);

// A 64-bit hash of every bit of the state.
uint64_t Hash(const BattleState& state);

// How many sprites the bout has below the root: each fighter, its parts, its
// slash and box, and the shots.
int SpriteCount(const BattleState& state);

}  // namespace varnel
