// The battle screen's frame: Escape, the training tools' keys, the match's
// tick, the stage and the bout or the result, and the tools over it.
#include <algorithm>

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
    TCanvas& canvas = ctx_.draw.Canvas();
    canvas.Brush.Style = TCanvas::TBrushStyle::bsClear;
    if (const auto left = online->InterruptedSecondsLeft()) {
      // Over the sky, below the status: the fighters stay in view.
      const std::string notice = TextWith(TextKey::OnlineInterrupted, {std::to_string(*left)});
      canvas.Font.Size = 14;
      canvas.Font.Color = Color{255, 255, 96};
      canvas.TextOut((640 - canvas.TextWidth(notice)) / 2, 64, notice);
    }
    // Small, on the floor's strip under the fighters' feet.
    const std::string line = online->IndicatorLine();
    if (!line.empty()) {
      canvas.Font.Size = 11;
      canvas.Font.Color = Color{255, 255, 255};
      canvas.TextOut(4, 464, line);
    }
    canvas.Release();
  }
  if (BoutWatch* watch = ctx_.host.Watching()) {
    DrawSeekBar(*watch);
    DrawWatchStatus(*watch);
  }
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

uint32_t SeekBarTick(int x, uint32_t end) {
  const int64_t along = std::clamp(x, kSeekBar.left, kSeekBar.right) - kSeekBar.left;
  return static_cast<uint32_t>(along * end / kSeekBar.Width());
}

int SeekBarX(uint32_t tick, uint32_t end) {
  if (end == 0) return kSeekBar.left;
  // Rounded up, so a click there is that tick again.
  const int64_t along = static_cast<int64_t>(std::min(tick, end)) * kSeekBar.Width();
  return kSeekBar.left + static_cast<int>((along + end - 1) / end);
}

void BattleScreen::MouseDown(int x, int y) {
  BoutWatch* watch = ctx_.host.Watching();
  if (!watch) return;
  // A little more room than drawn, above and below: a thin bar is hard to hit.
  if (x < kSeekBar.left || x >= kSeekBar.right || y < kSeekBar.top - 4 || y >= kSeekBar.bottom + 4) return;
  watch->SeekTo(SeekBarTick(x, watch->Timeline().End()));
}

// The bout's length as a bar, the part played lit, a notch at each of the
// replay's hash marks (where it checks itself), a red one where it stopped
// matching.
void BattleScreen::DrawSeekBar(const BoutWatch& watch) {
  Surface& back = ctx_.draw.BackSurface();
  const auto& timeline = watch.Timeline();
  const uint32_t end = timeline.End();
  back.Fill(kSeekBar, 0x303030);
  const int at = SeekBarX(timeline.Tick(), end);
  back.Fill(Rect{kSeekBar.left, kSeekBar.top + 2, at, kSeekBar.bottom - 1}, 0xC0C0C0);
  const replay::BoutReplay& replay = timeline.Replay();
  for (size_t i = 0; i < replay.marks.size(); ++i) {
    const int x = std::min(SeekBarX(replay.MarkTick(i), end), kSeekBar.right - 1);
    back.Fill(Rect{x, kSeekBar.top, x + 1, kSeekBar.top + 2}, 0xFFD040);
  }
  if (const auto& d = timeline.Difference()) {
    const int x = std::min(SeekBarX(d->tick, end), kSeekBar.right - 2);
    back.Fill(Rect{x, kSeekBar.top - 1, x + 2, kSeekBar.bottom + 2}, 0xFF0000);
  }
  // Where the bout shown is.
  const int knob = std::clamp(at, kSeekBar.left + 1, kSeekBar.right - 2);
  back.Fill(Rect{knob - 1, kSeekBar.top, knob + 2, kSeekBar.bottom + 2}, 0xFFFFFF);
}

void BattleScreen::DrawWatchStatus(const BoutWatch& watch) {
  TCanvas& c = ctx_.draw.Canvas();
  c.Brush.Style = TCanvas::TBrushStyle::bsClear;
  c.Font.Color = Color{255, 255, 255};
  c.Font.Size = 12;
  c.Font.Name = "ＭＳ Ｐゴシック";
  c.TextOut(8, 449, Text(TextKey::WatchKeys));
  const std::string status = watch.StatusLine();
  // A difference makes the line long: smaller, it still fits the screen.
  while (c.Font.Size > 9 && 8 + c.TextWidth(status) > 632) c.Font.Size = c.Font.Size - 1;
  c.TextOut(8, 465, status);
  // The training tools' keys at the right, where the status leaves room.
  const std::string tools = Text(TextKey::WatchTools);
  const int toolsX = 632 - c.TextWidth(tools);
  if (8 + c.TextWidth(status) + 16 <= toolsX) c.TextOut(toolsX, 465, tools);
  c.Release();
}

}  // namespace varnel
