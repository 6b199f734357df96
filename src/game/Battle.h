#pragma once

#include <string>

namespace varnel {

class TMine;
class TEnemy;
class TPlayer;

// The current bout's fighters; null outside the battle screen.
extern TMine* Mine;
extern TEnemy* Enemy;

// Builds player 1's and player 2's fighter with their seven parts, in the
// order that fixes how the parts cover each other.
void SpawnMine();
void SpawnEnemy();

// Gives a fighter its seven parts from a body list (BodyList or
// MirrorList); the spawns use it, and tests that stand in their own fighter.
class TDXImageList;
void AssembleFighter(TPlayer* fighter, TDXImageList& list);

// One frame of the battle screen: input, Escape, move, free, draw.
void BattleStep();
// The bout: every sprite, then the status display.
void DrawBattle();
// Both hit-point bars and both weapon lines.
void DrawStatus();
// Who won, and Space back to the title.
void DrawResult();

// Helpers of the status display, open for tests: the bar length of a hit
// point count (a quarter, ties to even) and a fighter's weapon line.
int BarWidth(int hitPoints);
std::string StatusText(const TPlayer& fighter);

}  // namespace varnel
