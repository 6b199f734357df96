/*
 * Paints a bout's shots and fighters onto a surface and measures the pictures for the rules.
 * Nothing is sorted: what is drawn later covers what came before, so the order of the loops and
 * calls decides what lies on top. Both paths accept a missing picture: SizeOf returns an empty
 * size and DrawSprite draws nothing.
 */
#include "view/BoutView.h"

#include "battle/AttackEffects.h"
#include "battle/SpriteBox.h"
#include "platform/Surface.h"
#include "platform/TDXImageList.h"

namespace varnel {

namespace {

PictureSize SizeOf(const TDXImageList& list, int item) {
  const TPictureCollectionItem* p = list.Items(item);
  if (!p) return {};
  return {static_cast<int16_t>(p->GetPatternWidth()), static_cast<int16_t>(p->GetPatternHeight()),
          static_cast<int16_t>(p->PatternCount())};
}

// An image sprite's draw: its pattern centred in its box (the box is the
// pattern's own size, so at the box's corner).
void DrawSprite(Surface& target, const TPictureCollectionItem* image, const SpriteBox& box, int pattern) {
  // The null test comes first, as the lines below read the picture's size.
  if (!image || !box.Overlaps(kScreenBox)) return;
  // A box from 100 to 140 puts a pattern 40 wide at 100, and one 30 wide at 105.
  const int x = box.left + (box.right - box.left - image->GetPatternWidth()) / 2;
  const int y = box.top + (box.bottom - box.top - image->GetPatternHeight()) / 2;
  image->Draw(target, x, y, pattern);
}

void DrawFighter(Surface& target, const TPlayer& f, const BoutPictures& pictures) {
  if (f.Effect.Life != kGone) {
    const EffectKind& kind = EffectKindOf(f.Effect.Kind);
    // The list follows the effect's kind, not the fighter's side; index 1 holds the mirrored
    // copies.
    const TDXImageList* list = pictures.effect[kind.mirrored ? 1 : 0];
    DrawSprite(target, list->Items(kind.item), EffectBox(f), f.Effect.FramePos);
  }
  for (int i = kPartCount - 1; i >= 0; --i) {
    const PartState& part = f.Parts[i];
    if (!part.Visible) continue;
    DrawSprite(target, pictures.body[f.Side]->Items(part.Item), PartBox(f, part), part.FramePos);
  }
}

}  // namespace

SideArt ArtOf(const TDXImageList& body, const TDXImageList& effect) {
  SideArt art;
  for (int i = 0; i < SideArt::kBodyItems; ++i) art.body[i] = SizeOf(body, i);
  for (int i = 0; i < SideArt::kEffectItems; ++i) art.effect[i] = SizeOf(effect, i);
  return art;
}

void DrawBoutSprites(Surface& target, const BattleState& state, const BoutPictures& pictures) {
  constexpr int kShotItem = 4;
  // Runs backwards so that shots earlier in the array end up on top.
  for (int i = state.ShotCount - 1; i >= 0; --i) {
    const ShotState& shot = state.Shots[i];
    DrawSprite(target, pictures.effect[shot.Caster]->Items(kShotItem), ShotBox(shot), shot.FramePos);
  }
  DrawFighter(target, state.Fighters[1], pictures);
  DrawFighter(target, state.Fighters[0], pictures);
}

}  // namespace varnel
