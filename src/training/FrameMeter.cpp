#include "training/FrameMeter.h"

#include <algorithm>

#include "battle/FrameData.h"

namespace varnel {

namespace {

// What the step was for one fighter, from its attack's frame after it: a
// box made in frame `first` tests in it and every frame to `last`.
char CellOf(const TPlayer& was, const TPlayer& is) {
  if (is.FHitPoints < was.FHitPoints) return FrameMeter::kHit;
  // The step that ends an attack is its last frame, a recovery one (or the
  // last active one when the box tests to the end).
  const uint8_t kind = is.FAttackKind != 0 ? is.FAttackKind : was.FAttackKind;
  if (kind == 0) return FrameMeter::kIdle;
  const int frame = is.FAttackKind != 0 ? is.FAttackFrame : was.FAttackFrame + 1;
  const LiveFrames live = LiveFramesOf(kind, is.FSpecial);
  if (frame < live.first) return FrameMeter::kStartup;
  // The dive waits on its first live frame until it lands: active all along.
  if (frame <= live.last) return FrameMeter::kActive;
  return FrameMeter::kRecovery;
}

}  // namespace

void FrameMeter::Observe(const BattleState& before, const BattleState& after) {
  const int at = count_ % kCells;
  for (int side = 0; side < 2; ++side) cells_[side][at] = CellOf(before.Fighters[side], after.Fighters[side]);
  ++count_;
}

std::string FrameMeter::Cells(int side) const {
  std::string s;
  const int n = std::min(count_, kCells);
  for (int i = count_ - n; i < count_; ++i) s += cells_[side][i % kCells];
  return s;
}

}  // namespace varnel
