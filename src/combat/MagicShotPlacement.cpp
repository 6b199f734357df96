/*
 * Gives a new shot its picture, size and height before its constructor sets X, which for player 1
 * depends on the Width set here.
 */
#include "combat/MagicShotPlacement.h"

#include "combat/TEffect.h"
#include "fighters/TPlayer.h"
#include "platform/TDXImageList.h"

namespace varnel {

namespace {

constexpr int kShotItem = 4;
constexpr int kScreenHeight = 480;
constexpr int kShotLift = 50;

}  // namespace

void PlaceMagicShot(TEffect* shot, TPlayer* caster, TDXImageList& list) {
  shot->Image = list.Items(kShotItem);
  if (shot->Image) {
    shot->Width = shot->Image->GetPatternWidth();
    shot->Height = shot->Image->GetPatternHeight();
  }
  shot->FramePos = caster->FWeapon.Index;
  // Needs the Height set above: a picture 40 high gets Y 390, its bottom edge at 430.
  shot->Y = kScreenHeight - shot->Height - kShotLift;
  // Set again by MagicHit or when the shot leaves the screen.
  caster->FMagicReady = false;
}

}  // namespace varnel
