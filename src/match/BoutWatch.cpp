/*
 * Plays a saved bout back on the battle screen. Each tick turns key presses into commands for the
 * watcher, lets it play its steps for the frame, merges their events into one set and copies the
 * timeline's current state over the bout and round being drawn. The input display and the status
 * line are worked out from the timeline's tick rather than gathered step by step, so they also
 * hold after a jump.
 */
#include "match/BoutWatch.h"

#include <algorithm>
#include <cstdio>

#include "text/GameText.h"
#include "training/TrainingTools.h"

namespace varnel {
namespace {

// Windows virtual-key codes of the watcher's keys.
constexpr int kVkSpace = 0x20, kVkHome = 0x24, kVkLeft = 0x25, kVkRight = 0x27;

// Counts 60 ticks to the second and cuts the tenths rather than rounding: 119 ticks give 1.9.
std::string Seconds(uint32_t ticks) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u", ticks / 60, ticks % 60 / 6);
  return text;
}

}  // namespace

// The bout, the round and the key table are kept by reference, so they must outlive this object.
BoutWatch::BoutWatch(replay::BoutReplay replay, BattleState& shown, RoundState& round, uint64_t rulesHash,
                     const platform::KeyboardState& keys)
    : watcher_(std::move(replay), MatchState{shown, round}, rulesHash),
      shown_(shown),
      round_(round),
      keys_(keys) {
  for (int side = 0; side < 2; ++side) {
    uint32_t end = 0;
    // Read through the timeline, as `replay` has been handed to the watcher by now. The ends are
    // running totals: runs of 5, 3 and 4 steps give 5, 8 and 12.
    for (const replay::ControlRun& run : Timeline().Replay().runs[side])
      runEnds_[side].push_back(end += run.length);
  }
}

bool BoutWatch::Pressed(const platform::KeyboardState& keys, int vk) {
  return presses_.Vk(keys, vk);
}

StepEvents BoutWatch::Step(const TickInput& /*read*/) {
  const platform::KeyboardState& keys = keys_;
  BattleState& shown = shown_;
  RoundState& round = round_;
  // The keys come before the frame is played, so a command already counts for this tick.
  if (Pressed(keys, kVkSpace)) watcher_.TogglePause();
  if (Pressed(keys, kVkRight)) watcher_.StepOnce();
  for (int speed : {1, 2, 4}) {
    // The virtual-key codes of the digits equal their characters, so '0' + 2 is the 2 key.
    if (Pressed(keys, '0' + speed)) watcher_.SetSpeed(speed);
  }
  if (Pressed(keys, kVkLeft)) watcher_.Back();
  if (Pressed(keys, kVkHome)) watcher_.ToStart();
  if (Pressed(keys, TrainingTools::kHitBoxesKey)) hitBoxes = !hitBoxes;
  if (Pressed(keys, TrainingTools::kInputsKey)) inputs = !inputs;

  StepEvents merged;
  for (const StepEvents& events : watcher_.Frame()) {
    for (int i = 0; i < events.cueCount; ++i) merged.Cue(events.cues[i]);
  }
  // Copied even when no step was played, so that a jump shows while paused.
  shown = Timeline().Current().bout;
  round = Timeline().Current().round;
  // Whether the result shows follows the state, also after a jump back.
  merged.boutOver = round.rules.Single() ? shown.BoutOver : round.phase == RoundPhase::kOver;
  return merged;
}

std::optional<std::string> BoutWatch::TakeDifferenceReport() {
  const auto& difference = Timeline().Difference();
  // Held back until the tick shown reaches the difference, then given once, even if the watcher
  // goes back and passes it again.
  if (!difference || differenceReported_ || Timeline().Tick() < difference->tick) return std::nullopt;
  differenceReported_ = true;
  return replay::DescribeDifference(*difference);
}

InputHistory BoutWatch::History(int side) const {
  InputHistory history;
  const uint32_t tick = Timeline().Tick();
  if (tick == 0) return history;
  const std::vector<uint32_t>& ends = runEnds_[side];
  const auto& runs = Timeline().Replay().runs[side];
  // The run of the step shown, and the ones before it the display has room for.
  const size_t last = static_cast<size_t>(std::lower_bound(ends.begin(), ends.end(), tick) - ends.begin());
  // Oldest run first, the last one cut at the tick shown: with ends 5, 8 and 12, tick 7 adds run 0
  // with 5 steps and run 1 with 2. Tick 5 still belongs to run 0.
  for (size_t i = last >= InputHistory::kSize ? last + 1 - InputHistory::kSize : 0; i <= last; ++i) {
    const uint32_t start = i == 0 ? 0 : ends[i - 1];
    history.Add(runs[i].controls, static_cast<int>(std::min(ends[i], tick) - start));
  }
  return history;
}

std::string BoutWatch::ToolsJson() const {
  const TickInput last = Timeline().LastInput().value_or(TickInput{});
  return std::string("{\"hitBoxes\":") + (hitBoxes ? "true" : "false") +
         ",\"inputs\":" + (inputs ? "true" : "false") +
         ",\"controls\":{\"p1\":" + std::to_string(last.player[0].bits) +
         ",\"p2\":" + std::to_string(last.player[1].bits) + "}}";
}

std::string BoutWatch::StatusLine() const {
  std::string line = TextWith(TextKey::WatchTime, {Seconds(Timeline().Tick()), Seconds(Timeline().End())});
  line += " ×" + std::to_string(watcher_.Speed());
  if (watcher_.Paused()) line += Text(TextKey::WatchPaused);
  // Tested before the end, because the timeline also counts as at its end when it stops at a
  // difference.
  if (const auto& d = Timeline().Difference(); d && Timeline().Tick() >= d->tick) {
    line += TextWith(
        TextKey::WatchDiffers,
        {Seconds(d->tick), Text(d->rulesDiffer ? TextKey::WatchOtherVersion : TextKey::WatchSameRules)});
  } else if (Timeline().AtEnd()) {
    line += Text(TextKey::WatchEnd);
  }
  return line;
}

}  // namespace varnel
