/*
 * Lets the keyboard steer the playback of a recorded bout and gives the form what to show and
 * sound. Frame turns fresh key presses into watcher commands, advances the watcher, then copies
 * out the timeline's current state. The status line and the difference report read that same
 * timeline, so they match the state last shown.
 */
#include "app/BoutWatch.h"

#include <cstdio>

#include "text/GameText.h"

namespace varnel {
namespace {

// Windows virtual-key codes of the watcher's keys.
constexpr int kVkSpace = 0x20, kVkHome = 0x24, kVkLeft = 0x25, kVkRight = 0x27;

std::string Seconds(uint32_t ticks) {
  char text[32];
  // The digit after the point is tenths, cut and not rounded: 630 ticks give 10 and 30 / 6, so
  // "10.5".
  std::snprintf(text, sizeof text, "%u.%u", ticks / 60, ticks % 60 / 6);
  return text;
}

}  // namespace

// True only on the frame a key goes down. It must be asked every frame, since each call also
// stores the key's state for the next.
bool BoutWatch::Pressed(const platform::KeyboardState& keys, int vk) {
  bool down = keys.VkDown(vk), was = held_[vk];
  held_[vk] = down;
  return down && !was;
}

StepEvents BoutWatch::Frame(const platform::KeyboardState& keys, BattleState& shown) {
  if (Pressed(keys, kVkSpace)) watcher_.TogglePause();
  if (Pressed(keys, kVkRight)) watcher_.StepOnce();
  for (int speed : {1, 2, 4}) {
    if (Pressed(keys, '0' + speed)) watcher_.SetSpeed(speed);
  }
  if (Pressed(keys, kVkLeft)) watcher_.Back();
  if (Pressed(keys, kVkHome)) watcher_.ToStart();

  StepEvents merged;
  // One frame may play several steps, so their cues are gathered into one set.
  for (const StepEvents& events : watcher_.Frame()) {
    for (int i = 0; i < events.cueCount; ++i) merged.Cue(events.cues[i]);
  }
  shown = Timeline().Current();
  // Whether the result shows follows the state, also after a jump back.
  merged.boutOver = shown.BoutOver;
  return merged;
}

std::optional<std::string> BoutWatch::TakeDifferenceReport() {
  const auto& difference = Timeline().Difference();
  // Reported once, and not before playback has reached the tick that differs.
  if (!difference || differenceReported_ || Timeline().Tick() < difference->tick) return std::nullopt;
  differenceReported_ = true;
  return replay::DescribeDifference(*difference);
}

std::string BoutWatch::StatusLine() const {
  std::string line = TextWith(TextKey::WatchTime, {Seconds(Timeline().Tick()), Seconds(Timeline().End())});
  line += " ×" + std::to_string(watcher_.Speed());
  if (watcher_.Paused()) line += Text(TextKey::WatchPaused);
  // A difference already reached takes the place of the end notice.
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
