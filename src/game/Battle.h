#pragma once

namespace varnel {

class TMine;
class TEnemy;

// The current bout's fighters; null outside the battle screen.
extern TMine* Mine;
extern TEnemy* Enemy;

// Builds player 1's and player 2's fighter with their parts.
void SpawnMine();
void SpawnEnemy();

// One frame of the battle screen.
void BattleStep();

}  // namespace varnel
