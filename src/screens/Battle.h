#pragma once

#include <string>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "platform/Rect.h"
#include "screens/BoutSupervisor.h"
#include "screens/ScreenContext.h"

namespace varnel {

struct TWeapon;
class BoutWatch;
class TrainingTools;

// The current bout's fighters, inside the match's bout; null outside the
// battle screen.
extern TPlayer* Mine;
extern TPlayer* Enemy;
// Whether the bout is decided: the result shows.
extern bool BoutOver;

// The battle screen: the bout of the match, its status, its result, and the
// training tools' or the watcher's drawing over it; the supervisor's pause
// around it.
class BattleScreen : public Screen {
 public:
  explicit BattleScreen(ScreenContext& context) : Screen(context), supervisor_(context) {}

  // The tune, the cursor hidden, the match started from the host's next
  // setup (player 1 with MineWeapon, player 2 with player 2's weapon, player
  // 1's in training; the CPUs) and its replay, the start cue.
  void Enter() override;
  // One frame (BattleStep).
  void Frame() override { BattleStep(); }
  void Leave() override;
  // Watching: a click on the seek bar goes there.
  void MouseDown(int x, int y) override;

  // One frame of the battle screen: Escape, (in training) the tools' keys,
  // the step from both players' controls unless paused, its cues, then the
  // stage, the bout or the result, and the training tools.
  void BattleStep();
  // The bout: every sprite, then the status display.
  void DrawBattle();
  // The training tools' drawing over the bout: hit boxes, frame data, the
  // input display, the dummy's and the pause's line, the help line.
  void DrawTraining(const TrainingTools& tools);
  // The same hit boxes and input display over a bout being watched.
  void DrawWatchTools(const BoutWatch& watch);
  // Both hit-point bars and both weapon lines.
  void DrawStatus();
  // Under round rules: the wins, the clock, the round's call and end.
  void DrawRound(const RoundState& round);
  // Who won, and Space back to the title (online: a rematch or back).
  void DrawResult();
  // A line of the result's keys under the picture, centred (offline and
  // online alike).
  void DrawResultLine(const std::string& line);
  // Last in the frame: the online indicator, the watcher's lines.
  void DrawOverlays();

  BoutSupervisor& Supervisor() { return supervisor_; }

 private:
  void PlayEvents(const StepEvents& events);
  void DrawWatchStatus(const BoutWatch& watch);
  void DrawSeekBar(const BoutWatch& watch);

  BoutSupervisor supervisor_;
  // Online: the frames left in which a second Escape leaves the match.
  static constexpr int kLeaveAskFrames = 120;
  int leaveAskedFrames_ = 0;
  bool escapeHeld_ = false;
};

// The watcher's seek bar, under the bout and above the watcher's lines:
// where it lies, and the tick a point of it stands for.
inline constexpr Rect kSeekBar{8, 441, 632, 447};
uint32_t SeekBarTick(int x, uint32_t end);
int SeekBarX(uint32_t tick, uint32_t end);

// Helpers of the status display, open for tests: the bar length of a hit
// point count (a quarter, ties to even) and a weapon record's line.
int BarWidth(int hitPoints);
std::string StatusText(const TWeapon& record);

}  // namespace varnel
