#include "app/MainForm.h"
#include "app/OnlinePlay.h"
#include "game/Battle.h"
#include "input/TDXInput.h"
#include "text/GameText.h"

namespace varnel {

// Where the online result's line stands, so both results read alike.
void DrawResultKeys() {
  const std::string& line = Text(TextKey::ResultKeys);
  TCanvas& canvas = Form1->DXDraw->Canvas();
  canvas.Font.Name = "ＭＳ Ｐゴシック";
  canvas.Font.Size = 12;
  canvas.Brush.Style = TCanvas::TBrushStyle::bsClear;
  canvas.Font.Color = Color{255, 255, 255};
  canvas.TextOut((640 - canvas.TextWidth(line)) / 2, 300, line);
  canvas.Release();
}

// The result is chosen afresh each frame: a shot still in flight can fell
// the winner and turn a win into a draw.
void DrawResult() {
  Surface& back = Form1->DXDraw->BackSurface();
  if (Mine->FFallen && Enemy->FFallen)
    Form1->SystemList.Items(18)->Draw(back, 256, 200, 0);
  else if (Mine->FFallen)
    Form1->SystemList.Items(16)->Draw(back, 163, 200, 0);
  else
    Form1->SystemList.Items(17)->Draw(back, 163, 200, 0);
  // Online the match's result takes the keys: a rematch or back.
  if (Form1->Online && Form1->Online->Active()) {
    Form1->Online->DrawResultLine();
    return;
  }
  // While watching, Space is the watcher's pause and its own lines say the
  // keys; Escape leaves.
  if (Form1->Watch) return;
  DrawResultKeys();
  if (HasState(InputState::Button3, Form1->DXInput->States)) Form1->ChengeWindowMode(smBattle, smTitle);
}

}  // namespace varnel
