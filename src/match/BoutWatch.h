#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "match/Match.h"
#include "match/ReplayRules.h"
#include "platform/KeyPresses.h"
#include "replay/ReplayWatcher.h"
#include "training/InputHistory.h"

namespace varnel {

// A saved bout played on the battle screen in place of the players: the
// watcher's keys (Space pause, Right one step while paused, 1/2/4 speed,
// Left back 5 s, Home to the start, and the training tools' F1 hit boxes
// and F3 input display) are read from the key table each tick, the replay's
// steps are played and checked, and the screen shows the state they reach.
class BoutWatch : public BoutDriver {
 public:
  // `shown` and `round` are the bout the screen draws and its round, made
  // from the replay's weapons and rules: its start; `keys` the key table the
  // watcher's keys are read from.
  BoutWatch(replay::BoutReplay replay, BattleState& shown, RoundState& round, uint64_t rulesHash,
            const platform::KeyboardState& keys);

  // One tick: the keys, then the steps; the bout's shown state becomes the
  // watcher's. The events are those of the steps played, in order. The
  // players' controls are the replay's.
  StepEvents Step(const TickInput& read) override;

  const replay::ReplayTimeline<ReplayRules>& Timeline() const { return watcher_.Timeline(); }
  // At the end, or at the first difference.
  bool Finished() const { return Timeline().AtEnd(); }
  // The line of the first difference, the first time it is asked after it
  // was found; else nothing.
  std::optional<std::string> TakeDifferenceReport();
  // What the screen shows below the bout: place, speed, pause, a difference.
  std::string StatusLine() const;
  // A click on the seek bar: the bout shown from that tick on (the end at
  // most), paused or not as it was.
  void SeekTo(uint32_t tick) { watcher_.Seek(tick); }

  // The training tools shown over the bout, off at first.
  bool hitBoxes = false, inputs = false;
  // A player's input display at the tick shown, as training shows it: the
  // last changes of its controls in the replay, however it got there.
  InputHistory History(int side) const;
  // The trace's `training` key while watching: the tools shown and the
  // controls of the step that led to the state shown.
  std::string ToolsJson() const;

 private:
  bool Pressed(const platform::KeyboardState& keys, int vk);

  replay::ReplayWatcher<ReplayRules> watcher_;
  BattleState& shown_;
  RoundState& round_;
  const platform::KeyboardState& keys_;
  // Each player's runs' last steps, for the input display.
  std::vector<uint32_t> runEnds_[2];
  platform::KeyPresses presses_;
  bool differenceReported_ = false;
};

}  // namespace varnel
