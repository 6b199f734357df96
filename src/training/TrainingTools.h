#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "battle/BattleState.h"
#include "battle/TickInput.h"
#include "platform/KeyPresses.h"
#include "training/FrameDataTracker.h"
#include "training/FrameMeter.h"
#include "training/InputHistory.h"
#include "training/TrainingDummy.h"
#include "view/HitBoxView.h"

namespace varnel {

class BoutSession;

// The training mode's tools, worked with function keys the bout does not
// use: hit boxes, frame data and the input display shown or hidden, pause
// and frame advance, save and load state, hit points refilled, and the
// dummy (player 2) standing, under the CPU, recorded and played back. It
// decides whether the bout steps this frame and with what controls, and
// watches each step; drawing is the battle screen's.
class TrainingTools {
 public:
  // Windows virtual-key codes of the tools' keys (F1 .. F12).
  enum Key : uint8_t {
    kHitBoxesKey = 0x70,   // F1
    kFrameDataKey = 0x71,  // F2
    kInputsKey = 0x72,     // F3
    kPauseKey = 0x73,      // F4
    kAdvanceKey = 0x74,    // F5
    kSaveKey = 0x75,       // F6
    kLoadKey = 0x76,       // F7
    kRefillKey = 0x77,     // F8
    kRecordKey = 0x78,     // F9
    kDummyKey = 0x79,      // F10
    kReachKey = 0x7A,      // F11
    kHelpKey = 0x7B,       // F12
  };

  // A new bout: not paused, nothing saved or recorded, the dummy as usual;
  // what is shown stays.
  void Reset();

  // What the keys did to the bout, in the order they did it (a save first,
  // then a load, then a refill), for its replay: a load and a refill with
  // the hash of the bout each replaced.
  struct Actions {
    bool saved = false, loaded = false, refilled = false;
    uint64_t loadReplaced = 0, refillReplaced = 0;
  };
  // The tools' keys pressed since the last frame act now (a load or a refill
  // changes the session's bout at once). `seed` makes a CPU dummy.
  Actions ReadKeys(const platform::KeyboardState& keys, BoutSession& bout, uint64_t seed);
  // Whether the bout steps in this frame: always unless paused, and once
  // after a frame advance.
  bool TakeStep();
  // The step's controls as the dummy's mode makes them.
  void Drive(TickInput& input, const BattleState& state, const TickInput& last);
  // Watches the step just made.
  void Observe(const BattleState& before, const BattleState& after, const TickInput& input);

  // The tools' states as a JSON object for the trace.
  std::string TraceJson() const;

  bool help = false, hitBoxes = false, frameData = false, inputs = false, reach = false;
  // Shift+F8: hit points refilled by themselves once both fighters have
  // stood idle for half a second after a hit.
  bool autoRefill = false;
  // F12 has been pressed once: the line naming it is no longer needed.
  bool helpFound = false;
  // The short sign of what F6, F7 or F8 just did, shown for a while.
  enum class Sign : uint8_t {
    None,
    Saved,
    Loaded,
    NothingSaved,
    Refilled,
    AutoRefillOn,
    AutoRefillOff,
    FullSpeed,
    HalfSpeed,
    QuarterSpeed
  };
  // Shift+F4's slow motion: the bout steps in one frame of this many.
  int Slowness() const { return slow_; }
  // This frame ran no step for the slow motion.
  bool SlowSkipped() const { return slowSkipped_; }
  Sign ShownSign() const { return signFrames_ > 0 ? sign_ : Sign::None; }
  bool Paused() const { return paused_; }
  const TrainingDummy& Dummy() const { return dummy_; }
  const FrameDataTracker& Frames() const { return frames_; }
  const FrameMeter& Meter() const { return meter_; }
  const InputHistory& History(int side) const { return history_[side]; }
  // The hit points a side lost to the last hit it took, and in all since the
  // bout began or was last refilled.
  struct Damage {
    int last = 0, total = 0;
  };
  const Damage& DamageTaken(int side) const { return damage_[side]; }
  // Each side's slash box that tested in the last step though the step took it away.
  const TestedBox* Tested() const { return tested_; }

 private:
  bool Pressed(const platform::KeyboardState& keys, Key key);

  void ShowSign(Sign sign);

  bool paused_ = false, advance_ = false;
  Sign sign_ = Sign::None;
  int slow_ = 1, slowFrames_ = 0;
  bool slowSkipped_ = false;
  int signFrames_ = 0;
  struct Saved {
    BattleState state;
    TickInput last;
  };
  std::optional<Saved> saved_;
  TrainingDummy dummy_;
  FrameDataTracker frames_;
  FrameMeter meter_;
  InputHistory history_[2];
  TickInput lastUsed_;
  platform::KeyPresses presses_;
  TestedBox tested_[2];
  Damage damage_[2];
  // Steps in a row in which neither fighter attacked or lost hit points.
  int quiet_ = 0;
};

// The refill key's change: every fighter still standing back to full hit
// points (a fallen one stays down: the bout is decided; a load undoes it).
void RefillHitPoints(BattleState& state);

}  // namespace varnel
