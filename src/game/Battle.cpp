#include "game/Battle.h"

#include "app/MainForm.h"
#include "fighters/PoseTables.h"
#include "fighters/TBodySprite.h"
#include "fighters/TEnemy.h"
#include "fighters/THeadSprite.h"
#include "fighters/TMine.h"
#include "fighters/TWeaponSprite.h"
#include "input/TDXInput.h"

namespace varnel {

TMine* Mine = nullptr;
TEnemy* Enemy = nullptr;

namespace {

template <class Part>
Part* MakePart(TPlayer* fighter, TDXImageList& list, int item) {
  Part* part = new Part(fighter);
  part->Image = list.Items(item);
  part->Width = part->Image->GetPatternWidth();
  part->Height = part->Image->GetPatternHeight();
  return part;
}

}  // namespace

// The parts in creation order; the newest is drawn first, so the left arm
// ends up in front and the right leg at the back.
void AssembleFighter(TPlayer* fighter, TDXImageList& list) {
  fighter->FLHandSprite = MakePart<TPartSprite>(fighter, list, kLHandItem);
  fighter->FBodySprite = MakePart<TBodySprite>(fighter, list, kBodyItem);
  fighter->FHeadSprite = MakePart<THeadSprite>(fighter, list, kFaceItem);
  fighter->FWeaponSprite = MakePart<TWeaponSprite>(fighter, list, kSwordItem);
  fighter->FRHandSprite = MakePart<TPartSprite>(fighter, list, kRHandItem);
  fighter->FLLegSprite = MakePart<TPartSprite>(fighter, list, kLLegItem);
  fighter->FRLegSprite = MakePart<TPartSprite>(fighter, list, kRLegItem);

  // Torso, head and legs are what hit boxes and shots look for.
  fighter->FBodySprite->Collidable = true;
  fighter->FHeadSprite->Collidable = true;
  fighter->FLLegSprite->Collidable = true;
  fighter->FRLegSprite->Collidable = true;

  if (fighter->FSpecial == 2) {
    fighter->FLHandSprite->Visible = false;
    fighter->FRHandSprite->Visible = false;
    TWeaponSprite* knife = fighter->FWeaponSprite;
    knife->Image = list.Items(kAsHandItem);
    knife->Width = knife->Image->GetPatternWidth();
    knife->Height = knife->Image->GetPatternHeight();
  }
}

void SpawnMine() {
  Mine = new TMine(Form1->DXSpriteEngine.get());
  AssembleFighter(Mine, Form1->BodyList);
}

void SpawnEnemy() {
  Enemy = new TEnemy(Form1->DXSpriteEngine.get());
  AssembleFighter(Enemy, Form1->MirrorList);
  // Player 2's poses count patterns from the end of the mirrored strips.
  for (TPartSprite* part :
       {static_cast<TPartSprite*>(Enemy->FLHandSprite), Enemy->FRHandSprite, Enemy->FLLegSprite,
        Enemy->FRLegSprite, static_cast<TPartSprite*>(Enemy->FWeaponSprite)})
    part->FrameCount = part->Image->PatternCount();
}

}  // namespace varnel
