#include "battle/FrameData.h"

#include <algorithm>

#include "battle/AttackTables.h"

namespace varnel {

namespace {

// A slash made at the start of frame `create` and killed in frame `kill`
// tests in both and in every frame between; the attack ends in frame `end`.
AttackFrameData Frames(int create, int kill, int end) {
  const int last = std::min(kill, end);
  return {create - 1, last - create + 1, end - last};
}

}  // namespace

AttackFrameData FrameDataOf(uint8_t kind, uint8_t special, int fsize, int diveFrames) {
  if (special == 2)
    return Frames(kKnifeAttack.createFrame, kKnifeAttack.killFrame, kKnifeAttack.EndFrame(fsize));
  switch (kind) {
    case 1:
      return Frames(kNeutralAttack.createFrame, kNeutralAttack.killFrame, kNeutralAttack.EndFrame(fsize));
    case 2:
      return Frames(kUpAttack.createFrame, kUpAttack.killFrame, kUpAttack.EndFrame(fsize));
    case 3:
      return Frames(kDownAttack.createFrame, kDownAttack.killFrame, kDownAttack.EndFrame(fsize));
    case 4: {
      // The count stops on the dive frame while falling and leaves it by one
      // frame more on landing, so the frames after it start one later.
      AttackFrameData d =
          Frames(kAirAttack.createFrame + 1, kAirAttack.killFrame, kAirAttack.EndFrame(fsize));
      d.startup = kAirAttack.createFrame - 1;
      d.active += diveFrames;
      return d;
    }
    default:
      return {};
  }
}

int DiveWaitFrame() {
  return kAirAttack.diveFrame;
}

LiveFrames LiveFramesOf(uint8_t kind, uint8_t special) {
  if (special == 2) return {kKnifeAttack.createFrame, kKnifeAttack.killFrame};
  switch (kind) {
    case 1:
      return {kNeutralAttack.createFrame, kNeutralAttack.killFrame};
    case 2:
      return {kUpAttack.createFrame, kUpAttack.killFrame};
    case 3:
      return {kDownAttack.createFrame, kDownAttack.killFrame};
    case 4:
      return {kAirAttack.createFrame, kAirAttack.killFrame};
    default:
      return {};
  }
}

}  // namespace varnel
