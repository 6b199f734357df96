#include "app/MainForm.h"
#include "game/Battle.h"
#include "input/TDXInput.h"
#include "input/BattleControls.h"
#include "view/BoutView.h"

namespace varnel {

namespace {

// The wave list's cues that the bout's events name.
int CueIndex(BattleCue cue) {
  return cue == BattleCue::MagicHit ? 1 : 2;
}

}  // namespace

void BattleStep() {
  // Escape is looked at before anything moves; leaving ends the bout, so
  // nothing of it may be touched after the switch.
  if (HasState(InputState::Button9, Form1->DXInput->States)) {
    Form1->ChengeWindowMode(smBattle, smTitle);
    return;
  }
  TickInput input = Form1->PlayerControls.Read();
  // A player under the CPU holds what the CPU chose from the bout as it stands
  // (a watched bout plays its saved controls instead).
  for (int p = 0; p < 2; ++p)
    if (Form1->Cpu[p] && !Form1->Watch)
      input.player[p] = Form1->Cpu[p]->Decide(Form1->Bout.State, Form1->Bout.LastInput);
  const StepEvents events = Form1->BoutTick(input);
  for (int i = 0; i < events.cueCount; ++i) Form1->PlayCue(CueIndex(events.cues[i]));
  if (events.boutOver) BoutOver = true;
  Form1->SystemList.Items(14)->Draw(Form1->DXDraw->BackSurface(), 0, 0, 0);
  if (!BoutOver)
    DrawBattle();
  else
    DrawResult();
}

void DrawBattle() {
  const BoutPictures pictures{{&Form1->BodyList, &Form1->MirrorList},
                              {&Form1->EffectList, &Form1->MirrorEffect}};
  DrawBoutSprites(Form1->DXDraw->BackSurface(), Form1->Bout.State, pictures);
  DrawStatus();
}

}  // namespace varnel
