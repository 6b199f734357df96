#pragma once

#include <cstdint>

namespace varnel {

// The frames of one attack as its table gives them, for the training mode's
// frame data: start-up (frames before its hit box first tests), active (the
// frames its box tests, the kill frame included) and recovery (the frames
// after, until the attack's last frame; the fighter acts again in the next).
// The three add up to the attack's length.
struct AttackFrameData {
  int startup = 0, active = 0, recovery = 0;
};

// The attack of kind `kind` (1 neutral, 2 up, 3 down, 4 air) of a fighter
// with special move `special` (2: the knife's one stab whatever the kind) and
// derived size `fsize`. The dive waits on one frame until the fighter lands:
// `diveFrames`, the frames it has waited there, are active frames too.
AttackFrameData FrameDataOf(uint8_t kind, uint8_t special, int fsize, int diveFrames = 0);

// The air attack's frame that waits until the fighter lands.
int DiveWaitFrame();

// The attack frames (the fighter's FAttackFrame) in which the attack's hit
// box tests, first and last.
struct LiveFrames {
  int first = 0, last = 0;
};
LiveFrames LiveFramesOf(uint8_t kind, uint8_t special);

}  // namespace varnel
