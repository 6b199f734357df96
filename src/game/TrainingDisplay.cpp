// The training tools over the bout: hit boxes, the frame data panel, the
// input display, a line for the pause and the dummy, and the help line;
// and the hit boxes and the input display over a bout being watched.
#include <string>

#include "app/BoutWatch.h"
#include "app/MainForm.h"
#include "game/Battle.h"
#include "training/TrainingTools.h"
#include "view/HitBoxView.h"

namespace varnel {

namespace {

constexpr Color kWhite{255, 255, 255};
constexpr Color kPanel{0, 0, 0};
// Line pitch in pixels: the third frame data line starts at 56 + 13 * 2 = 82, above the input list
// at 100.
constexpr int kLine = 13;

const char* AttackName(const FrameDataTracker::Attack& a) {
  // A knife fighter runs one attack for every kind, so the flag is tested before the kind.
  if (a.knife) return "突き";
  switch (a.kind) {
    case 1:
      return "通常攻撃";
    case 2:
      return "上攻撃";
    case 3:
      return "下攻撃";
    case 4:
      return "空中攻撃";
    default:
      return "";
  }
}

// std::to_string already writes the minus, so only positive values need a sign: 3 gives "+3", -2
// gives "-2", 0 stays "0".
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
  // Player 2's text ends at x 636 whatever its width, 4 pixels inside the 640 wide screen. The
  // width depends on the canvas font, so its size must be set first.
  return side == 0 ? 4 : 636 - c.TextWidth(text);
}

void DrawFrameData(TCanvas& c, const FrameDataTracker& frames) {
  for (int side = 0; side < 2; ++side) {
    const FrameDataTracker::Attack& a = frames.Last(side);
    std::string lines[3] = {std::string(side == 0 ? "P1 " : "P2 ") + (a.seen ? AttackName(a) : "攻撃なし"),
                            "", ""};
    if (a.seen) {
      lines[1] = "発生 " + std::to_string(a.frames.startup) + "  持続 " + std::to_string(a.frames.active) +
                 "  硬直 " + std::to_string(a.frames.recovery);
      // A miss is decided first; after a hit whose advantage is not known, an ellipsis stands in
      // for the number.
      lines[2] = !a.hit             ? "ヒットなし"
                 : a.advantageKnown ? "ヒット時 " + Signed(a.advantage) + "F"
                                    : "ヒット時 …";
    }
    for (int i = 0; i < 3; ++i)
      if (!lines[i].empty()) Label(c, Left(c, side, lines[i]), 56 + kLine * i, lines[i]);
  }
}

// Opposite directions held together both show, and a dot stands for no control held.
std::string ControlsText(Controls k) {
  std::string s;
  if (k.Has(Controls::kLeft)) s += "←";
  if (k.Has(Controls::kRight)) s += "→";
  if (k.Has(Controls::kUp)) s += "↑";
  if (k.Has(Controls::kDown)) s += "↓";
  if (k.Has(Controls::kJump)) s += " J";
  if (k.Has(Controls::kAttack)) s += " A";
  return s.empty() ? "・" : s;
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
      // Empty, so DrawTraining shows no status line unless the bout is paused.
      return "";
    case TrainingDummy::Mode::Stand:
      return "ダミー: 立ち";
    case TrainingDummy::Mode::Cpu:
      return "ダミー: CPU レベル" + std::to_string(d.CpuLevel());
    case TrainingDummy::Mode::Record: {
      // Frames left, rounded up to whole seconds of 60 frames: 61 left gives (61 + 59) / 60 = 2, 1
      // left still gives 1, and a full recording gives 0.
      const int left = (TrainingDummy::kMaxRecording - d.Recorded() + 59) / 60;
      return "ダミー録画中 (P1の操作) 残り" + std::to_string(left) + "秒  F9で終了";
    }
    case TrainingDummy::Mode::Playback:
      return "ダミー: 再生 " + std::to_string(d.PlaybackAt()) + "/" + std::to_string(d.Recorded());
  }
  return "";
}

}  // namespace

void DrawTraining(const TrainingTools& tools) {
  const BattleState& state = Form1->Bout.State;
  TCanvas& c = Form1->DXDraw->Canvas();
  // Set before any label, because right alignment and centring measure the text in this size.
  c.Font.Size = 9;
  if (tools.hitBoxes) DrawHitBoxes(c, state);
  if (tools.frameData) DrawFrameData(c, tools.Frames());
  if (tools.inputs) DrawInputs(c, {tools.History(0), tools.History(1)});
  std::string status = DummyText(tools.Dummy());
  if (tools.Paused()) status = "一時停止中 (F4で再開 F5でコマ送り)" + (status.empty() ? "" : "  " + status);
  if (!status.empty()) Label(c, 320 - c.TextWidth(status) / 2, 444, status, Color{255, 224, 64});
  if (tools.help)
    Label(c, 2, 462,
          "F1 判定  F2 フレーム  F3 入力  F4 停止  F5 コマ送り  F6 記憶  F7 呼出  F8 体力回復  F9 録画  F10 "
          "ダミー  "
          "F12 ヘルプ");
  c.Release();
}

// Takes its switches and histories from the watch, and sets the font size itself because
// DrawTraining does not run for a watched bout.
void DrawWatchTools(const BoutWatch& watch) {
  TCanvas& c = Form1->DXDraw->Canvas();
  c.Font.Size = 9;
  if (watch.hitBoxes) DrawHitBoxes(c, Form1->Bout.State);
  if (watch.inputs) DrawInputs(c, {watch.History(0), watch.History(1)});
  c.Release();
}

}  // namespace varnel
