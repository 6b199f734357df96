#include "app/MainForm.h"
#include "fighters/TEnemy.h"
#include "fighters/TMine.h"
#include "game/Battle.h"
#include "input/TDXInput.h"

namespace varnel {

void BattleStep() {
  Mine->FStates = Form1->DXInput->States;
  // Escape is looked at before anything moves; leaving frees the bout, so
  // nothing of it may be touched after the switch.
  if (HasState(InputState::Button9, Form1->DXInput->States)) {
    Form1->ChengeWindowMode(smBattle, smTitle);
    return;
  }
  Form1->DXSpriteEngine->MoveAll(1);
  Form1->DXSpriteEngine->RemoveDead();
  Form1->SystemList.Items(14)->Draw(Form1->DXDraw->BackSurface(), 0, 0, 0);
  if (!BoutOver)
    DrawBattle();
  else
    DrawResult();
}

void DrawBattle() {
  Form1->DXSpriteEngine->DrawAll();
  DrawStatus();
}

}  // namespace varnel
