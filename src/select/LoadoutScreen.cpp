/*
 * Draws the loadout's seven buttons, highlights those under the pointer and goes to the battle on
 * a StartButton click.
 */
#include "select/LoadoutScreen.h"

#include "app/MainForm.h"

namespace varnel {

// PLACEHOLDER until the loadout work lands.
void SelectDraw() {
  for (TDXButton* b : {BackButton, NextButton, PrevButton, SwordButton, MagicButton, KnifeButton, StartButton})
    b->Draw();
}

void SelectClick(int x, int y) {
  if (StartButton->IsHit(x, y)) Form1->ChengeWindowMode(smLoadout, smBattle);
}

void SelectMouseMove(int x, int y) {
  // Every button is set on each move, so one just left returns to pattern 0.
  for (TDXButton* b : {BackButton, NextButton, PrevButton, SwordButton, MagicButton, KnifeButton, StartButton})
    b->PatternIndex = b->IsHit(x, y) ? 1 : 0;
}

}  // namespace varnel
