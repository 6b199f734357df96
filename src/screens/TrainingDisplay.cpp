// The training tools over the bout: hit boxes, the frame data panel, the
// input display, a line for the pause and the dummy, and the help line;
// and the hit boxes and the input display over a bout being watched.
#include <string>

#include "match/BoutWatch.h"
#include "match/Match.h"
#include "screens/Battle.h"
#include "text/GameText.h"
#include "training/TrainingTools.h"
#include "view/HitBoxView.h"

namespace varnel {

namespace {

constexpr Color kWhite{255, 255, 255};
constexpr Color kPanel{0, 0, 0};
constexpr int kLine = 13;

std::string AttackName(const FrameDataTracker::Attack& a) {
  if (a.knife) return Text(TextKey::TrainingThrust);
  switch (a.kind) {
    case 1:
      return Text(TextKey::TrainingAttack);
    case 2:
      return Text(TextKey::TrainingUpAttack);
    case 3:
      return Text(TextKey::TrainingDownAttack);
    case 4:
      return Text(TextKey::TrainingAirAttack);
    default:
      return "";
  }
}

std::string Signed(int n) {
  return (n > 0 ? "+" : "") + std::to_string(n);
}

// Text on a dark box of its own size, so it reads over the stage.
void Label(TCanvas& c, int x, int y, const std::string& text, Color color = kWhite) {
  c.Brush.Style = TCanvas::TBrushStyle::bsSolid;
  c.Brush.Color = kPanel;
  c.Font.Color = color;
  c.TextOut(x, y, text);
}

// Right-aligned for player 2, left for player 1.
int Left(TCanvas& c, int side, const std::string& text) {
  return side == 0 ? 4 : 636 - c.TextWidth(text);
}

void DrawFrameData(TCanvas& c, const FrameDataTracker& frames) {
  for (int side = 0; side < 2; ++side) {
    const FrameDataTracker::Attack& a = frames.Last(side);
    std::string lines[3] = {
        std::string(side == 0 ? "P1 " : "P2 ") + (a.seen ? AttackName(a) : Text(TextKey::TrainingNoAttack)),
        "", ""};
    if (a.seen) {
      lines[1] = TextWith(TextKey::TrainingFrames,
                          {std::to_string(a.frames.startup), std::to_string(a.frames.active),
                           std::to_string(a.frames.recovery)});
      lines[2] = !a.hit             ? Text(TextKey::TrainingNoHit)
                 : a.advantageKnown ? TextWith(TextKey::TrainingOnHit, {Signed(a.advantage)})
                                    : Text(TextKey::TrainingOnHitPending);
    }
    for (int i = 0; i < 3; ++i)
      if (!lines[i].empty()) Label(c, Left(c, side, lines[i]), 56 + kLine * i, lines[i]);
  }
}

std::string ControlsText(Controls k) {
  std::string s;
  if (k.Has(Controls::kLeft)) s += "←";
  if (k.Has(Controls::kRight)) s += "→";
  if (k.Has(Controls::kUp)) s += "↑";
  if (k.Has(Controls::kDown)) s += "↓";
  if (k.Has(Controls::kJump)) s += " J";
  if (k.Has(Controls::kAttack)) s += " A";
  return s.empty() ? Text(TextKey::TrainingNoInput) : s;
}

void DrawInputs(TCanvas& c, const InputHistory (&histories)[2]) {
  for (int side = 0; side < 2; ++side) {
    const InputHistory& h = histories[side];
    for (int i = 0; i < h.Count(); ++i) {
      const InputHistory::Entry& e = h.At(i);
      const std::string text = std::to_string(e.frames) + " " + ControlsText(e.controls);
      Label(c, Left(c, side, text), 100 + kLine * i, text);
    }
  }
}

std::string DummyText(const TrainingDummy& d) {
  switch (d.GetMode()) {
    case TrainingDummy::Mode::Usual:
      return "";
    case TrainingDummy::Mode::Stand:
      return Text(TextKey::TrainingDummyStand);
    case TrainingDummy::Mode::Cpu:
      return TextWith(TextKey::TrainingDummyCpu, {std::to_string(d.CpuLevel())});
    case TrainingDummy::Mode::Record: {
      const int left = (TrainingDummy::kMaxRecording - d.Recorded() + 59) / 60;
      return TextWith(TextKey::TrainingDummyRecording, {std::to_string(left)});
    }
    case TrainingDummy::Mode::Playback:
      return TextWith(TextKey::TrainingDummyPlayback,
                      {std::to_string(d.PlaybackAt()), std::to_string(d.Recorded())});
  }
  return "";
}

}  // namespace

void BattleScreen::DrawTraining(const TrainingTools& tools) {
  const BattleState& state = ctx_.match.Bout.State;
  TCanvas& c = ctx_.draw.Canvas();
  c.Font.Size = 9;
  if (tools.hitBoxes) DrawHitBoxes(c, state, tools.Tested());
  if (tools.frameData) DrawFrameData(c, tools.Frames());
  if (tools.inputs) DrawInputs(c, {tools.History(0), tools.History(1)});
  std::string status = DummyText(tools.Dummy());
  if (tools.Paused()) status = Text(TextKey::TrainingPaused) + (status.empty() ? "" : "  " + status);
  if (!status.empty()) Label(c, 320 - c.TextWidth(status) / 2, 444, status, Color{255, 224, 64});
  if (tools.help) Label(c, 2, 462, Text(TextKey::TrainingHelp));
  c.Release();
}

void BattleScreen::DrawWatchTools(const BoutWatch& watch) {
  TCanvas& c = ctx_.draw.Canvas();
  c.Font.Size = 9;
  if (watch.hitBoxes) DrawHitBoxes(c, ctx_.match.Bout.State);
  if (watch.inputs) DrawInputs(c, {watch.History(0), watch.History(1)});
  c.Release();
}

}  // namespace varnel
