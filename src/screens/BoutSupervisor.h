#pragma once

#include <memory>
#include <string>

#include "platform/Surface.h"
#include "screens/ScreenContext.h"

namespace varnel {

// What happens around the battle step: pausing and going on, a pad pulled
// out mid-bout, and the rematch after the result. The form asks it first in
// each battle tick; a paused tick runs no step and shows the frozen frame
// with "PAUSE" over it, and the music holds.
//
// Pause: P, Enter or a pad's Start while the bout runs; the same goes on.
// Escape leaves the bout paused or not. A pad a player chose by name that is
// pulled out pauses the bout and names the player; it goes on when the pad
// is back or on any key. (The first pad of the pad component, player 2's
// default, reads neutral when pulled and the bout goes on, as always.) After the result, R or a pad's Start
// plays the same bout again with the same weapons.
class BoutSupervisor {
 public:
  explicit BoutSupervisor(ScreenContext& context) : ctx_(context) {}

  // A key went down (from the event path, before the tick).
  void KeyPressed(int vk);
  // Called when a bout starts or ends: no pause, nothing remembered.
  void Reset();
  // The start of a battle tick, after the devices were read. True when the
  // tick is done (paused, or the bout was left); false when the step runs.
  bool BeforeStep();

  bool Paused() const { return paused_; }
  // What the pause says under "PAUSE" ("" for a plain pause).
  const std::string& Message() const { return message_; }
  // A pad's Start held on any pad: pause in a bout, the same bout again at
  // its result.
  bool AnyPadStartHeld() const;

 private:
  enum class Reason { Key, Pad };
  void Pause(Reason reason, int player);
  void Resume();
  void DrawPaused();

  ScreenContext& ctx_;
  bool paused_ = false;
  Reason reason_ = Reason::Key;
  int lostPlayer_ = -1;
  std::string message_;
  // Latched from key events since the last tick.
  bool pauseKey_ = false, rematchKey_ = false, anyKey_ = false;
  bool startWasHeld_ = false;
  bool padWasPresent_[2] = {false, false};
  // The frame shown when the pause began, and its paint key's serial.
  Surface frozen_;
  uint64_t frozenSerial_ = 0;
};

}  // namespace varnel
