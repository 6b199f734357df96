#include "match/Match.h"
#include "screens/Battle.h"
#include "screens/OnlineView.h"
#include "text/GameText.h"

namespace varnel {

// Where a result's line of keys stands, so the local and online results
// read alike.
void BattleScreen::DrawResultLine(const std::string& line) {
  TCanvas& canvas = ctx_.draw.Canvas();
  canvas.Font.Name = "ＭＳ Ｐゴシック";
  canvas.Font.Size = 12;
  canvas.Brush.Style = TCanvas::TBrushStyle::bsClear;
  canvas.Font.Color = Color{255, 255, 255};
  canvas.TextOut((640 - canvas.TextWidth(line)) / 2, 300, line);
  canvas.Release();
}

// The result is chosen afresh each frame: a shot still in flight can fell
// the winner and turn a win into a draw.
void BattleScreen::DrawResult() {
  Surface& back = ctx_.draw.BackSurface();
  TDXImageList& system = ctx_.pictures.system;
  // Under round rules the match's winner, by rounds won.
  const replay::ReplayOutcome outcome = OutcomeOf(ctx_.match.Bout.State, ctx_.match.Bout.Round);
  if (outcome == replay::ReplayOutcome::kBothFell)
    system.Items(18)->Draw(back, 256, 200, 0);
  else if (outcome == replay::ReplayOutcome::kPlayer2)
    system.Items(16)->Draw(back, 163, 200, 0);
  else
    system.Items(17)->Draw(back, 163, 200, 0);
  // Online the match's result takes the keys: a rematch or back.
  const MatchSetup& setup = ctx_.match.Setup();
  if (setup.Online()) {
    if (OnlineView* online = ctx_.host.OnlineSide()) {
      const std::string line = online->ResultLine();
      if (!line.empty()) DrawResultLine(line);
    }
    return;
  }
  // While watching, Space is the watcher's pause and its own lines say the
  // keys; Escape leaves.
  if (setup.Watching()) return;
  DrawResultLine(Text(TextKey::ResultKeys));
  if (HasState(InputState::Button3, ctx_.states)) ctx_.host.ChangeScreen(smBattle, smTitle);
}

}  // namespace varnel
