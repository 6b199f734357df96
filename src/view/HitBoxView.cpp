/*
 * Shows the boxes that decide hits as coloured outlines with a frame label. ShownHitBoxes picks at
 * most one slash box for each side, and DrawHitBoxes lays those over the fighters' own boxes, then
 * adds the shots. The bout is only read; the canvas keeps the pen, brush and font set here.
 */
#include "view/HitBoxView.h"

#include <string>

#include "battle/FrameData.h"
#include "platform/TCanvas.h"

namespace varnel {

// Indexed by side, and by the caster for shots; the values follow the field order of HitBoxColors.
const HitBoxColors kHitBoxColors[2] = {
    {{0, 200, 255}, {60, 220, 110}, {0, 80, 120}, {255, 255, 0}},
    {{255, 80, 200}, {170, 130, 255}, {120, 40, 90}, {255, 140, 0}},
};

namespace {

void Outline(TCanvas& canvas, const SpriteBox& box, Color color) {
  canvas.Pen.Color = color;
  canvas.Rectangle(box.left, box.top, box.right, box.bottom);
}

// The attack's frame, and the frames of it in which the box tests.
std::string LiveLabel(const TPlayer& f, uint8_t kind) {
  // In frame 7 of an attack whose box tests from 5 to 9 the label reads "7 (5-9)".
  const LiveFrames live = LiveFramesOf(kind, f.FSpecial);
  return std::to_string(f.FAttackFrame) + " (" + std::to_string(live.first) + "-" +
         std::to_string(live.last) + ")";
}

}  // namespace

std::vector<ShownHitBox> ShownHitBoxes(const BattleState& state, const TestedBox* tested) {
  std::vector<ShownHitBox> shown;
  for (int side = 0; side < 2; ++side) {
    const TPlayer& f = state.Fighters[side];
    // The live box in the state goes before the remembered one, so a side never shows two.
    if (f.Effect.Life != kGone && f.Effect.BoxLife == kLive)
      shown.push_back({side, HitBox(f)});
    else if (tested && tested[side].shown)
      shown.push_back({side, tested[side].box});
  }
  return shown;
}

void DrawHitBoxes(TCanvas& canvas, const BattleState& state, const TestedBox* tested) {
  // With a clear brush Rectangle draws only its edge, and the sprites stay visible inside.
  canvas.Brush.Style = TCanvas::TBrushStyle::bsClear;
  canvas.Font.Size = 9;
  for (int side = 0; side < 2; ++side) {
    const TPlayer& f = state.Fighters[side];
    const HitBoxColors& colors = kHitBoxColors[side];
    for (PartIndex i : {kBodyPart, kHeadPart}) {
      const PartState& part = f.Parts[i];
      // A fallen fighter's hidden parts are gone from the bout's view.
      if (part.Visible) Outline(canvas, PartBox(f, part), part.Collidable ? colors.hurt : colors.immune);
    }
    for (PartIndex i : {kLLeg, kRLeg})
      if (f.Parts[i].Visible) Outline(canvas, PartBox(f, f.Parts[i]), colors.legs);
  }
  for (const ShownHitBox& b : ShownHitBoxes(state, tested)) {
    const TPlayer& f = state.Fighters[b.side];
    const Color hit = kHitBoxColors[b.side].hit;
    Outline(canvas, b.box, hit);
    canvas.Font.Color = hit;
    // A box the step took away with the attack's end still names its frames.
    if (f.FAttackKind != 0) canvas.TextOut(b.box.left + 2, b.box.top + 2, LiveLabel(f, f.FAttackKind));
  }
  for (int i = 0; i < state.ShotCount; ++i) {
    const ShotState& shot = state.Shots[i];
    // A shot that is still in the list but can no longer collide gets no outline.
    if (shot.Life == kLive && shot.Collidable) Outline(canvas, ShotBox(shot), kHitBoxColors[shot.Caster].hit);
  }
}

}  // namespace varnel
