#include "app/BoutWatch.h"
#include "app/MainForm.h"
#include "app/OnlinePlay.h"
#include "cpu/Rng.h"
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

uint64_t TrainingCpuSeed() {
  return Form1->CpuSeedOverride ? *Form1->CpuSeedOverride : ClockSeed();
}

// One step of the bout from both players' controls (and the training
// dummy's), then its cues.
void StepBout(TrainingTools* tools) {
  TickInput input = Form1->PlayerControls.Read();
  // Online without the focus the bout goes on, but nothing held here counts.
  if (!Form1->Platform.windowActive) input = TickInput{};
  // A player under the CPU holds what the CPU chose from the bout as it stands
  // (a watched bout plays its saved controls instead).
  for (int p = 0; p < 2; ++p)
    if (Form1->Cpu[p] && !Form1->Watch)
      input.player[p] = Form1->Cpu[p]->Decide(Form1->Bout.State, Form1->Bout.LastInput);
  if (!tools) {
    // Online, this machine's player 1 controls drive its own side.
    PlayEvents(Form1->Online && Form1->Online->Active() ? Form1->Online->StepBout(input.player[0])
                                                        : Form1->BoutTick(input));
    return;
  }
  tools->Drive(input, Form1->Bout.State, Form1->Bout.LastInput);
  const BattleState before = Form1->Bout.State;
  PlayEvents(Form1->BoutTick(input));
  tools->Observe(before, Form1->Bout.State, input);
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
  TrainingTools* tools = PlayMode == pmTraining && !Form1->Watch ? &Form1->Training : nullptr;
  if (tools) {
    const TrainingTools::Actions done =
        tools->ReadKeys(Form1->Platform.keyboard, Form1->Bout, TrainingCpuSeed());
    // The replay keeps what the keys did to the bout, so it plays back true.
    if (done.saved) Form1->Recording.Act(replay::TrainingAction::kSave);
    if (done.loaded) Form1->Recording.Act(replay::TrainingAction::kLoad, done.loadReplaced);
    if (done.refilled) Form1->Recording.Act(replay::TrainingAction::kRefill, done.refillReplaced);
    // A loaded state may be from before the bout was decided.
    BoutOver = Form1->Bout.State.BoutOver;
  }
  if (!tools || tools->TakeStep()) StepBout(tools);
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
