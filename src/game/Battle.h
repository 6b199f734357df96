#pragma once

#include <string>

#include "battle/Battle.h"
#include "battle/BattleState.h"

namespace varnel {

struct TWeapon;
class BoutWatch;
class TrainingTools;

// The current bout's fighters, inside the form's bout; null outside the
// battle screen.
extern TPlayer* Mine;
extern TPlayer* Enemy;

// Starts the form's bout: player 1 with MineWeapon, player 2 with player 2's
// weapon (player 1's in training), both at their starts; the CPUs of the
// command line, and in a bout against the CPU from the menu, player 2's.
void SpawnFighters();
// Forgets the fighters when the bout is left.
void ForgetFighters();

// One frame of the battle screen: Escape, (in training) the tools' keys,
// the step from both players' controls unless paused, its cues, then the
// stage, the bout or the result, and the training tools.
void BattleStep();
// The wave list's cue that a bout's event names.
int CueIndex(BattleCue cue);
// The bout: every sprite, then the status display.
void DrawBattle();
// The training tools' drawing over the bout: hit boxes, frame data, the
// input display, the dummy's and the pause's line, the help line.
void DrawTraining(const TrainingTools& tools);
// The same hit boxes and input display over a bout being watched.
void DrawWatchTools(const BoutWatch& watch);
// Both hit-point bars and both weapon lines.
void DrawStatus();
// Who won, and Space back to the title (online: a rematch or back).
void DrawResult();
// The result's keys under the picture, offline.
void DrawResultKeys();

// Helpers of the status display, open for tests: the bar length of a hit
// point count (a quarter, ties to even) and a weapon record's line.
int BarWidth(int hitPoints);
std::string StatusText(const TWeapon& record);

}  // namespace varnel
