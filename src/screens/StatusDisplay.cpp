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
}

}  // namespace varnel
