// The battle screen's frame: Escape, the training tools' keys, the match's
// tick, the stage and the bout or the result, and the tools over it.
#include "input/TDXInput.h"
#include "match/BoutWatch.h"
#include "match/Match.h"
#include "screens/Battle.h"
#include "screens/OnlineView.h"
#include "text/GameText.h"
#include "training/TrainingTools.h"
#include "view/BoutView.h"

namespace varnel {

void BattleScreen::PlayEvents(const StepEvents& events) {
  for (int i = 0; i < events.cueCount; ++i) ctx_.host.PlayCue(CueOf(events.cues[i]));
  if (events.boutOver) BoutOver = true;
}

void BattleScreen::BattleStep() {
  // Escape is looked at before anything moves; leaving ends the bout, so
  // nothing of it may be touched after the switch.
  bool escape = HasState(InputState::Button9, ctx_.states);
  const bool escapePressed = escape && !escapeHeld_;
  escapeHeld_ = escape;
  if (leaveAskedFrames_ > 0) --leaveAskedFrames_;
  if (escape && ctx_.match.Setup().Online() && !BoutOver) {
    // Online, leaving ends the match for both: Escape asks once more, and a
    // second press within the notice's time leaves.
    if (escapePressed && leaveAskedFrames_ == 0) {
      leaveAskedFrames_ = kLeaveAskFrames;
      escape = false;
    } else if (!escapePressed) {
      escape = false;
    }
  }
  if (escape) {
    ctx_.host.ChangeScreen(smBattle, smTitle);
    return;
  }
  Match& match = ctx_.match;
  // A watched training bout plays what its replay holds: the tools that
  // change the bout are not worked there, only the watcher's own.
  TrainingTools* tools = match.Setup().Training() ? &ctx_.training : nullptr;
  if (tools) {
    const TrainingTools::Actions done =
        tools->ReadKeys(ctx_.platform.keyboard, match.Bout, SeedOrClock(ctx_.cpuSeed));
    // The replay keeps what the keys did to the bout, so it plays back true.
    if (done.saved) match.Recording.Act(replay::TrainingAction::kSave);
    if (done.loaded) match.Recording.Act(replay::TrainingAction::kLoad, done.loadReplaced);
    if (done.refilled) match.Recording.Act(replay::TrainingAction::kRefill, done.refillReplaced);
    // A loaded state may be from before the bout was decided.
    BoutOver = match.Bout.State.BoutOver;
  }
  if (!tools || tools->TakeStep()) {
    const StepEvents events = match.Tick();
    // A watched bout's result follows its state, also after a jump back.
    if (match.Setup().Watching()) BoutOver = events.boutOver;
    PlayEvents(events);
  }
  ctx_.pictures.system.Items(14)->Draw(ctx_.draw.BackSurface(), 0, 0, 0);
  if (!BoutOver)
    DrawBattle();
  else
    DrawResult();
  if (tools) DrawTraining(*tools);
  if (BoutWatch* watch = ctx_.host.Watching()) DrawWatchTools(*watch);
}

void BattleScreen::DrawBattle() {
  const ScreenPictures& p = ctx_.pictures;
  const BoutPictures pictures{{&p.body, &p.mirror}, {&p.effect, &p.mirrorEffect}};
  DrawBoutSprites(ctx_.draw.BackSurface(), ctx_.match.Bout.State, pictures);
  DrawStatus();
}

void BattleScreen::DrawOverlays() {
  if (OnlineView* online = ctx_.host.OnlineSide()) {
    const std::string line = online->IndicatorLine();
    if (!line.empty()) {
      TCanvas& canvas = ctx_.draw.Canvas();
      canvas.Font.Size = 12;
      canvas.Brush.Style = TCanvas::TBrushStyle::bsClear;
      canvas.Font.Color = Color{255, 255, 255};
      canvas.TextOut(4, 460, line);
      canvas.Release();
    }
  }
  if (BoutWatch* watch = ctx_.host.Watching()) DrawWatchStatus(*watch);
  if (leaveAskedFrames_ > 0 && !BoutOver) {
    const std::string& ask = Text(TextKey::OnlineEscapeAgain);
    TCanvas& canvas = ctx_.draw.Canvas();
    canvas.Font.Name = "ＭＳ Ｐゴシック";
    canvas.Font.Size = 16;
    const int w = canvas.TextWidth(ask) + 16;
    ctx_.draw.BackSurface().Fill(Rect{320 - w / 2, 88, 320 - w / 2 + w, 116}, 0x000000);
    canvas.Brush.Style = TCanvas::TBrushStyle::bsClear;
    canvas.Font.Color = Color{255, 255, 255};
    canvas.TextOut(320 - w / 2 + 8, 93, ask);
    canvas.Release();
  }
}

void BattleScreen::DrawWatchStatus(const BoutWatch& watch) {
  TCanvas& c = ctx_.draw.Canvas();
  c.Brush.Style = TCanvas::TBrushStyle::bsClear;
  c.Font.Color = Color{255, 255, 255};
  c.Font.Size = 12;
  c.Font.Name = "ＭＳ Ｐゴシック";
  c.TextOut(8, 446, Text(TextKey::WatchKeys));
  const std::string status = watch.StatusLine();
  // A difference makes the line long: smaller, it still fits the screen.
  while (c.Font.Size > 9 && 8 + c.TextWidth(status) > 632) c.Font.Size = c.Font.Size - 1;
  c.TextOut(8, 462, status);
  // The training tools' keys at the right, where the status leaves room.
  const std::string tools = Text(TextKey::WatchTools);
  const int toolsX = 632 - c.TextWidth(tools);
  if (8 + c.TextWidth(status) + 16 <= toolsX) c.TextOut(toolsX, 462, tools);
  c.Release();
}

}  // namespace varnel
