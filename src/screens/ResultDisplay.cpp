#include "app/MainForm.h"
#include "app/OnlinePlay.h"
#include "game/Battle.h"
#include "input/TDXInput.h"

namespace varnel {

// The result is chosen afresh each frame: a shot still in flight can fell
// the winner and turn a win into a draw.
void DrawResult() {
  Surface& back = Form1->DXDraw->BackSurface();
  const replay::ReplayOutcome outcome = OutcomeOf(Form1->Bout.State);
  if (outcome == replay::ReplayOutcome::kBothFell)
    Form1->SystemList.Items(18)->Draw(back, 256, 200, 0);
  else if (outcome == replay::ReplayOutcome::kPlayer2)
    Form1->SystemList.Items(16)->Draw(back, 163, 200, 0);
  else
    Form1->SystemList.Items(17)->Draw(back, 163, 200, 0);
  // Online the match's result takes the keys: a rematch or back.
  const MatchSetup& setup = Form1->Game.Setup();
  if (setup.Online()) {
    Form1->Online->DrawResultLine();
    return;
  }
  // While watching, Space is the watcher's pause; Escape leaves.
  if (!setup.Watching() && HasState(InputState::Button3, Form1->DXInput->States))
    Form1->ChengeWindowMode(smBattle, smTitle);
}

}  // namespace varnel
