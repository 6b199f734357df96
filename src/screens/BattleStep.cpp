#include "app/BoutWatch.h"
#include "app/MainForm.h"
#include "game/Battle.h"
#include "input/BattleControls.h"
#include "input/TDXInput.h"
#include "view/BoutView.h"

namespace varnel {

int CueIndex(BattleCue cue) {
  return cue == BattleCue::MagicHit ? 1 : 2;
}

namespace {

void PlayEvents(const StepEvents& events) {
  for (int i = 0; i < events.cueCount; ++i) Form1->PlayCue(CueIndex(events.cues[i]));
  if (events.boutOver) BoutOver = true;
}

}  // namespace

void BattleStep() {
  // Escape is looked at before anything moves; leaving ends the bout, so
  // nothing of it may be touched after the switch.
  if (HasState(InputState::Button9, Form1->DXInput->States)) {
    Form1->ChengeWindowMode(smBattle, smTitle);
    return;
  }
  // A watched training bout plays what its replay holds: the tools that
  // change the bout are not worked there, only the watcher's own.
  TrainingTools* tools = Form1->Game.Setup().Training() ? &Form1->Training : nullptr;
  if (tools) {
    const TrainingTools::Actions done =
        tools->ReadKeys(Form1->Platform.keyboard, Form1->Bout, SeedOrClock(Form1->CpuSeedOverride));
    // The replay keeps what the keys did to the bout, so it plays back true.
    if (done.saved) Form1->Recording.Act(replay::TrainingAction::kSave);
    if (done.loaded) Form1->Recording.Act(replay::TrainingAction::kLoad, done.loadReplaced);
    if (done.refilled) Form1->Recording.Act(replay::TrainingAction::kRefill, done.refillReplaced);
    // A loaded state may be from before the bout was decided.
    BoutOver = Form1->Bout.State.BoutOver;
  }
  if (!tools || tools->TakeStep()) {
    const StepEvents events = Form1->Game.Tick();
    // A watched bout's result follows its state, also after a jump back.
    if (Form1->Game.Setup().Watching()) BoutOver = events.boutOver;
    PlayEvents(events);
  }
  Form1->SystemList.Items(14)->Draw(Form1->DXDraw->BackSurface(), 0, 0, 0);
  if (!BoutOver)
    DrawBattle();
  else
    DrawResult();
  if (tools) DrawTraining(*tools);
  if (Form1->Watch) DrawWatchTools(*Form1->Watch);
}

void DrawBattle() {
  const BoutPictures pictures{{&Form1->BodyList, &Form1->MirrorList},
                              {&Form1->EffectList, &Form1->MirrorEffect}};
  DrawBoutSprites(Form1->DXDraw->BackSurface(), Form1->Bout.State, pictures);
  DrawStatus();
}

}  // namespace varnel
