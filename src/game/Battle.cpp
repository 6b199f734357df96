#include "game/Battle.h"

#include "app/MainForm.h"
#include "fighters/TEnemy.h"
#include "fighters/TMine.h"

namespace varnel {

// PLACEHOLDER until the fighter work lands.
TMine* Mine = nullptr;
TEnemy* Enemy = nullptr;

void SpawnMine() { Mine = new TMine(Form1->DXSpriteEngine.get()); }
void SpawnEnemy() { Enemy = new TEnemy(Form1->DXSpriteEngine.get()); }

void BattleStep() {
  Form1->SystemList.Items(14)->Draw(Form1->DXDraw->BackSurface(), 0, 0, 0);
}

}  // namespace varnel
