#include <cmath>

#include "match/Match.h"
#include "screens/Battle.h"
#include "screens/WeaponCatalogue.h"
#include "text/GameText.h"

namespace varnel {

// A quarter of the hit points, ties to even (the FPU's default rounding).
int BarWidth(int hitPoints) {
  return static_cast<int>(std::nearbyint(hitPoints / 4.0));
}

// The record's own ratings, not the fighter's derived ones.
std::string StatusText(const TWeapon& record) {
  return ShownName(record) + Text(TextKey::StatusPower) + std::to_string(record.Power) +
         Text(TextKey::StatusSize) + std::to_string(record.Size);
}

void BattleScreen::DrawStatus() {
  TCanvas& canvas = ctx_.draw.Canvas();
  // Player 2's bar shrinks toward the right edge, player 1's toward the left.
  canvas.Pen.Color = Color{255, 0, 0};
  canvas.Brush.Color = Color{255, 0, 0};
  canvas.Rectangle(640 - BarWidth(Enemy->FHitPoints), 0, 640, 30);
  canvas.Pen.Color = Color{0, 0, 255};
  canvas.Brush.Color = Color{0, 0, 255};
  canvas.Rectangle(0, 0, BarWidth(Mine->FHitPoints), 30);

  canvas.Font.Size = 12;
  canvas.Brush.Style = TCanvas::TBrushStyle::bsClear;
  canvas.Font.Color = Color{0, 0, 0};
  canvas.Font.Bold = true;
  const std::string enemyText = StatusText(ctx_.match.Bout.Records[1]);
  canvas.TextOut(640 - canvas.TextWidth(enemyText), 35, enemyText);
  canvas.TextOut(0, 35, StatusText(ctx_.match.Bout.Records[0]));
  canvas.Release();
  if (!ctx_.match.Bout.Round.rules.Single()) DrawRound(ctx_.match.Bout.Round);
}

// Round rules: the wins under each bar (a filled mark per round won, open
// ones for what is still needed), the clock between the bars, the call at a
// round's start and the word of its end.
void BattleScreen::DrawRound(const RoundState& round) {
  Surface& back = ctx_.draw.BackSurface();
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < round.rules.roundsToWin; ++i) {
      const int x = side == 0 ? 4 + i * 18 : 640 - 4 - 14 - i * 18;
      const Rect mark{x, 54, x + 14, 68};
      back.Fill(mark, 0x202020);
      if (i < round.wins[side]) back.Fill(Rect{x + 2, 56, x + 12, 66}, 0xF0C040);
    }
  TCanvas& canvas = ctx_.draw.Canvas();
  canvas.Brush.Style = TCanvas::TBrushStyle::bsClear;
  canvas.Font.Bold = true;
  if (round.rules.roundSeconds > 0) {
    canvas.Font.Size = 20;
    canvas.Font.Color = Color{0, 0, 0};
    const std::string clock = std::to_string(round.ClockSeconds());
    canvas.TextOut(320 - canvas.TextWidth(clock) / 2, 2, clock);
  }
  std::string call;
  if (round.phase == RoundPhase::kCall)
    call = round.phaseTicks < RoundState::kFightCallFrom
               ? TextWith(TextKey::RoundCall, {std::to_string(round.round)})
               : Text(TextKey::RoundFight);
  else if (round.phase == RoundPhase::kEnd)
    call = Text(round.timeOver ? TextKey::RoundTimeOver : TextKey::RoundKo);
  if (!call.empty()) {
    canvas.Font.Size = 40;
    const int w = canvas.TextWidth(call);
    back.Fill(Rect{320 - w / 2 - 16, 150, 320 + w / 2 + 16, 210}, 0x000000);
    canvas.Font.Color = Color{255, 230, 120};
    canvas.TextOut(320 - w / 2, 156, call);
    if (round.phase == RoundPhase::kEnd && round.roundWinner == 2) {
      canvas.Font.Size = 16;
      const std::string draw = Text(TextKey::RoundDraw);
      canvas.Font.Color = Color{255, 255, 255};
      canvas.TextOut(320 - canvas.TextWidth(draw) / 2, 214, draw);
    }
  }
  canvas.Release();
}

}  // namespace varnel
