/*
 * Turns key events and polled pad state into one pause decision per battle tick. KeyPressed only
 * sets flags; BeforeStep consumes them, moves between running and paused, and returns true when
 * the step must not run. Pause copies the back surface and holds the tune, and DrawPaused paints
 * from that copy until Resume.
 */
#include "screens/BoutSupervisor.h"

#include "input/TDXInput.h"
#include "platform/ControllerBackend.h"
#include "platform/TCanvas.h"
#include "screens/Battle.h"
#include "text/GameText.h"

namespace varnel {
namespace {

constexpr int kVkReturn = 0x0D, kVkP = 'P', kVkR = 'R';
// A paint source no picture or surface paint uses (those are 1, 2 and
// picture stamps from 4 up): the frozen frame.
constexpr uint64_t kFrozenSource = 3;

}  // namespace

void BoutSupervisor::KeyPressed(int vk) {
  anyKey_ = true;
  if (vk == kVkP || vk == kVkReturn) pauseKey_ = true;
  if (vk == kVkR) rematchKey_ = true;
}

// startWasHeld_ is left alone, so a Start still held across the change of bout is no new press.
// Clearing padWasPresent_ means a pad missing on the first tick does not count as pulled out.
void BoutSupervisor::Reset() {
  if (paused_) Resume();
  pauseKey_ = rematchKey_ = anyKey_ = false;
  padWasPresent_[0] = padWasPresent_[1] = false;
  frozen_ = Surface();
}

bool BoutSupervisor::AnyPadStartHeld() const {
  const platform::ControllerBackend* pads = ctx_.platform.controllers;
  if (!pads) return false;
  const platform::PadControl start{platform::PadControl::Kind::Button, platform::kPadStart, false};
  for (int i = 0; i < pads->Count(); ++i)
    if (pads->Held(i, start)) return true;
  return false;
}

bool BoutSupervisor::BeforeStep() {
  const bool startHeld = AnyPadStartHeld();
  const bool start = startHeld && !startWasHeld_;
  startWasHeld_ = startHeld;
  const bool pausePressed = pauseKey_ || start, rematchPressed = rematchKey_ || start, anyKey = anyKey_;
  // Cleared whether used or not, so a press acts in this tick or is lost.
  pauseKey_ = rematchKey_ = anyKey_ = false;

  bool present[2];
  for (int p = 0; p < 2; ++p) {
    const ControlSource* source = ctx_.controls.Source(p);
    present[p] = source && source->WatchesPad() && source->PadPresent();
  }
  if (!paused_ && !BoutOver) {
    if (pausePressed) {
      Pause(Reason::Key, -1);
    } else {
      for (int p = 0; p < 2 && !paused_; ++p)
        if (padWasPresent_[p] && !present[p]) Pause(Reason::Pad, p);
    }
  } else if (paused_) {
    // lostPlayer_ is -1 for a key pause, so it may index present only in the pad branch.
    if (reason_ == Reason::Key ? pausePressed : present[lostPlayer_] || anyKey) Resume();
  }
  // Stored on paused ticks too: after a key resumes without the pad, its absence is no longer a
  // change and does not pause again.
  padWasPresent_[0] = present[0];
  padWasPresent_[1] = present[1];

  // Resume comes before the screen change, so the tune is not left held.
  if (paused_ && HasState(InputState::Button9, ctx_.states)) {
    Resume();
    ctx_.host.ChangeScreen(smBattle, smTitle);
    ctx_.draw.Fill(0);
    return true;
  }
  if (paused_) {
    DrawPaused();
    return true;
  }
  // A watched bout is not played again (Home goes back to its start).
  if (BoutOver && rematchPressed && !ctx_.host.Watching()) ctx_.host.ChangeScreen(smBattle, smBattle);
  return false;
}

void BoutSupervisor::Pause(Reason reason, int player) {
  paused_ = true;
  reason_ = reason;
  lostPlayer_ = player;
  message_ = "";
  if (reason == Reason::Pad) {
    message_ = TextWith(TextKey::PausePadPulled, {std::to_string(player + 1)});
  }
  // The back surface still holds the last frame drawn.
  frozen_ = ctx_.draw.BackSurface();
  // A new serial gives each pause's frame its own paint key.
  ++frozenSerial_;
  ctx_.host.PauseTune(true);
}

void BoutSupervisor::Resume() {
  paused_ = false;
  message_.clear();
  ctx_.host.PauseTune(false);
}

void BoutSupervisor::DrawPaused() {
  Surface& back = ctx_.draw.BackSurface();
  const Surface& frozen = frozen_;
  back.PaintBase(Surface::PaintKey{kFrozenSource, {static_cast<int64_t>(frozenSerial_), 0, 0}, nullptr},
                 [&frozen](uint32_t* pixels, int stride, const Rect& r) {
                   // Right and bottom are exclusive, and stride counts pixels: with stride 640,
                   // row 2 from left 10 starts at offset 1290.
                   for (int y = r.top; y < r.bottom; ++y)
                     std::copy(frozen.Row(y) + r.left, frozen.Row(y) + r.right,
                               pixels + static_cast<size_t>(y) * stride + r.left);
                 });
  TCanvas& canvas = ctx_.draw.Canvas();
  canvas.Brush.Color = varnel::Color{0, 0, 0};
  canvas.Pen.Color = varnel::Color{255, 255, 255};
  // Both boxes centre near y 240: 208 to 272 plain, 188 to 296 with the two extra lines.
  const int top = message_.empty() ? 208 : 188;
  canvas.Rectangle(200, top, 440, message_.empty() ? 272 : 296);
  canvas.Brush.Style = TCanvas::TBrushStyle::bsClear;
  canvas.Font.Name = "ＭＳ Ｐゴシック";
  canvas.Font.Size = 30;
  canvas.Font.Bold = true;
  canvas.Font.Color = varnel::Color{255, 255, 255};
  const std::string& heading = Text(TextKey::Pause);
  // Centred on x 320, measured after the font is set: a heading 100 wide starts at 270.
  canvas.TextOut(320 - canvas.TextWidth(heading) / 2, top + 12, heading);
  if (!message_.empty()) {
    const std::string& hint = Text(TextKey::PauseHint);
    canvas.Font.Size = 12;
    canvas.Font.Bold = false;
    canvas.TextOut(320 - canvas.TextWidth(message_) / 2, top + 56, message_);
    canvas.TextOut(320 - canvas.TextWidth(hint) / 2, top + 74, hint);
  }
  canvas.Release();
}

}  // namespace varnel
