// The training tools over the bout: hit boxes, the frame data panel, the
// input display, a line for the pause and the dummy, and the help line;
// and the hit boxes and the input display over a bout being watched.
#include <algorithm>
#include <cmath>
#include <string>

#include "cpu/Reach.h"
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
// The status line (pause, dummy) and the keys' signs, under the hit points.
constexpr int kStatusY = 36, kSignY = 36 + kLine + 2;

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

void DrawFrameData(TCanvas& c, const TrainingTools& tools, const BattleState& state) {
  const FrameDataTracker& frames = tools.Frames();
  for (int side = 0; side < 2; ++side) {
    const FrameDataTracker::Attack& a = frames.Last(side);
    std::string lines[3] = {
        std::string(side == 0 ? "P1 " : "P2 ") + (a.seen ? AttackName(a) : Text(TextKey::TrainingNoAttack)),
        "", ""};
    if (a.seen) {
      lines[1] =
          TextWith(TextKey::TrainingFrames, {std::to_string(a.FirstActive()), std::to_string(a.frames.active),
                                             std::to_string(a.frames.recovery)});
      lines[2] = !a.hit             ? Text(TextKey::TrainingNoHit)
                 : a.advantageKnown ? TextWith(TextKey::TrainingOnHit, {Signed(a.advantage)})
                                    : Text(TextKey::TrainingOnHitPending);
    }
    // A magic weapon's shot has timing of its own: from the cast to the hit.
    const FrameDataTracker::Shot& shot = frames.LastShot(side);
    const std::string cast = std::to_string(shot.castFrame);
    std::string shotLine = !shot.seen    ? ""
                           : shot.hit    ? TextWith(TextKey::TrainingShot, {cast, std::to_string(shot.flew),
                                                                            std::to_string(shot.Distance())})
                           : shot.flying ? TextWith(TextKey::TrainingShotFlying, {cast})
                                         : TextWith(TextKey::TrainingShotMissed, {cast});
    for (int i = 0; i < 3; ++i)
      if (!lines[i].empty()) Label(c, Left(c, side, lines[i]), 56 + kLine * i, lines[i]);
    if (!shotLine.empty()) Label(c, Left(c, side, shotLine), 56 + kLine * 3, shotLine);
    // Hit points as a number, what the last hit took, and all it took since the refill.
    const TrainingTools::Damage& d = tools.DamageTaken(side);
    const std::string damage = TextWith(
        TextKey::TrainingDamage,
        {std::to_string(state.Fighters[side].FHitPoints), std::to_string(d.last), std::to_string(d.total)});
    Label(c, Left(c, side, damage), 56 + kLine * 4, damage);
  }
}

// The frame meter: a row of cells per fighter, one per step of the last
// hundred, newest on the right, over the stage's sky (clear of the fighters),
// with the advantage of the last hit once both could act.
void DrawMeter(TCanvas& c, const TrainingTools& tools) {
  constexpr int kCell = 4, kLeft = 320 - FrameMeter::kCells * kCell / 2, kTop = 128;
  for (int side = 0; side < 2; ++side) {
    const std::string cells = tools.Meter().Cells(side);
    const int y = kTop + side * 9;
    c.Brush.Style = TCanvas::TBrushStyle::bsSolid;
    c.Brush.Color = kPanel;
    c.Pen.Color = kPanel;
    c.Rectangle(kLeft - 1, y - 1, kLeft + FrameMeter::kCells * kCell + 1, y + 8);
    for (size_t i = 0; i < cells.size(); ++i) {
      const int x = kLeft + static_cast<int>(FrameMeter::kCells - cells.size() + i) * kCell;
      Color color{70, 70, 70};  // idle
      if (cells[i] == FrameMeter::kStartup) color = Color{60, 200, 90};
      if (cells[i] == FrameMeter::kActive) color = Color{240, 60, 60};
      if (cells[i] == FrameMeter::kRecovery) color = Color{70, 120, 255};
      if (cells[i] == FrameMeter::kHit) color = Color{255, 220, 40};
      c.Brush.Color = color;
      c.Pen.Color = color;
      c.Rectangle(x, y, x + kCell - 1, y + 7);
    }
    const FrameDataTracker::Attack& a = tools.Frames().Last(side);
    const std::string name = side == 0 ? "P1" : "P2";
    Label(c, kLeft - 4 - c.TextWidth(name), y - 3, name);
    if (a.seen && a.hit && a.advantageKnown)
      Label(c, kLeft + FrameMeter::kCells * kCell + 4, y - 3, Signed(a.advantage));
  }
}

// Each fighter's reach on the ground before it, one bar per ground attack
// (neutral, up, down: where the other's anchor must stand for it to land),
// in the fighter's colour and from its own side's pictures; and the
// distance between the anchors.
void DrawReach(TCanvas& c, const BattleState& state) {
  const char* names[] = {"N", "U", "D"};
  for (int side = 0; side < 2; ++side) {
    const TPlayer& f = state.Fighters[side];
    const int facing = side == 0 ? 1 : -1;
    const Color color = kHitBoxColors[side].hurt;
    for (uint8_t kind = 1; kind <= 3; ++kind) {
      // The knife stabs one way whatever the direction.
      if (f.FSpecial == 2 && kind > 1) break;
      const ReachSpan r = ReachOf(state, side, kind);
      if (r.Empty()) continue;
      const int y = 446 + 5 * (kind - 1) + 16 * side;
      const int a = static_cast<int>(f.X) + facing * r.lo, b = static_cast<int>(f.X) + facing * r.hi;
      c.Brush.Style = TCanvas::TBrushStyle::bsSolid;
      c.Brush.Color = color;
      c.Pen.Color = color;
      c.Rectangle(std::min(a, b), y, std::max(a, b) + 1, y + 2);
      c.Rectangle(b, y - 2, b + 1, y + 4);
      c.Font.Color = color;
      c.Brush.Style = TCanvas::TBrushStyle::bsClear;
      c.TextOut(side == 0 ? b + 2 : b - 8, y - 5, names[kind - 1]);
    }
  }
  const int gap = static_cast<int>(std::fabs(state.Fighters[1].X - state.Fighters[0].X));
  const std::string distance = TextWith(TextKey::TrainingDistance, {std::to_string(gap)});
  Label(c, 320 - c.TextWidth(distance) / 2, kSignY + kLine + 2, distance);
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
  if (tools.frameData) DrawFrameData(c, tools, state);
  if (tools.frameData) DrawMeter(c, tools);
  if (tools.reach) DrawReach(c, state);
  if (tools.inputs) DrawInputs(c, {tools.History(0), tools.History(1)});
  std::string status = DummyText(tools.Dummy());
  // Slow motion stays named while it lasts: its speed as a symbol.
  if (tools.Slowness() > 1)
    status = "×1/" + std::to_string(tools.Slowness()) + (status.empty() ? "" : "  " + status);
  if (tools.Paused()) status = Text(TextKey::TrainingPaused) + (status.empty() ? "" : "  " + status);
  if (!status.empty()) Label(c, 320 - c.TextWidth(status) / 2, kStatusY, status, Color{255, 224, 64});
  if (tools.help) Label(c, 2, 462, Text(TextKey::TrainingHelp));
  if (!tools.help && !tools.helpFound) Label(c, 2, 462, Text(TextKey::TrainingToolsHint));
  const TextKey signs[] = {
      TextKey::TrainingSavedSign,     TextKey::TrainingLoadedSign,       TextKey::TrainingNothingSavedSign,
      TextKey::TrainingRefilledSign,  TextKey::TrainingAutoRefillOnSign, TextKey::TrainingAutoRefillOffSign,
      TextKey::TrainingFullSpeedSign, TextKey::TrainingHalfSpeedSign,    TextKey::TrainingQuarterSpeedSign};
  if (tools.ShownSign() != TrainingTools::Sign::None) {
    const std::string sign = Text(signs[static_cast<int>(tools.ShownSign()) - 1]);
    Label(c, 320 - c.TextWidth(sign) / 2, kSignY, sign, Color{128, 255, 160});
  }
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
