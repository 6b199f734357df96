#include "view/HitBoxView.h"

#include <string>

#include "battle/FrameData.h"
#include "battle/SpriteBox.h"
#include "platform/TCanvas.h"

namespace varnel {

const HitBoxColors kHitBoxColors[2] = {
    {{0, 200, 255}, {0, 80, 120}, {255, 255, 0}},
    {{255, 80, 200}, {120, 40, 90}, {255, 140, 0}},
};

namespace {

// The parts the opponent's slash and shots look for.
constexpr PartIndex kHurtParts[] = {kBodyPart, kHeadPart, kLLeg, kRLeg};

void Outline(TCanvas& canvas, const SpriteBox& box, Color color) {
  canvas.Pen.Color = color;
  canvas.Rectangle(box.left, box.top, box.right, box.bottom);
}

// The attack's frame, and the frames of it in which the box tests.
std::string LiveLabel(const TPlayer& f) {
  const LiveFrames live = LiveFramesOf(f.FAttackKind, f.FSpecial);
  return std::to_string(f.FAttackFrame) + " (" + std::to_string(live.first) + "-" +
         std::to_string(live.last) + ")";
}

}  // namespace

void DrawHitBoxes(TCanvas& canvas, const BattleState& state) {
  canvas.Brush.Style = TCanvas::TBrushStyle::bsClear;
  canvas.Font.Size = 9;
  for (int side = 0; side < 2; ++side) {
    const TPlayer& f = state.Fighters[side];
    const HitBoxColors& colors = kHitBoxColors[side];
    for (PartIndex i : kHurtParts) {
      const PartState& part = f.Parts[i];
      // A fallen fighter's hidden parts are gone from the bout's view.
      if (!part.Visible) continue;
      Outline(canvas, PartBox(f, part), part.Collidable ? colors.hurt : colors.immune);
    }
    if (f.Effect.Life != kGone && f.Effect.BoxLife == kLive) {
      const SpriteBox box = HitBox(f);
      Outline(canvas, box, colors.hit);
      canvas.Font.Color = colors.hit;
      canvas.TextOut(box.left + 2, box.top + 2, LiveLabel(f));
    }
  }
  for (int i = 0; i < state.ShotCount; ++i) {
    const ShotState& shot = state.Shots[i];
    if (shot.Life == kLive && shot.Collidable) Outline(canvas, ShotBox(shot), kHitBoxColors[shot.Caster].hit);
  }
}

}  // namespace varnel
