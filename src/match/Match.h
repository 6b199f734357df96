#pragma once

#include <memory>
#include <string>

#include "battle/Battle.h"
#include "input/BattleControls.h"
#include "input/ControlSource.h"
#include "match/BoutRecording.h"
#include "match/MatchSetup.h"
#include "match/TrainingSources.h"
#include "replay/BoutReplay.h"
#include "session/BoutSession.h"

namespace varnel {

class TrainingTools;

// How a bout that is not stepped here moves on: an online bout through the
// rollback session (the other side's controls come over the link), a watched
// one through its replay. Given the controls this machine read.
class BoutDriver {
 public:
  virtual ~BoutDriver() = default;
  virtual StepEvents Step(const TickInput& read) = 0;
};

// The match: its setup (what kind of match, both sides), the running bout,
// its replay as it is played, and both players' controls, each side's read
// from its source exactly once a tick: the device the settings give it
// (keyboard map, a pad by name, the first pad; each device is read once a
// tick), the CPU, or the training dummy over its usual source. A side the
// other machine or a replay plays is not read here: its controls reach the
// bout through the driver.
class Match {
 public:
  explicit Match(BattleControls& devices) : devices_(devices) {}
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  // A new bout between the setup's records, drawn with these pictures'
  // sizes; `tools` are the training tools of a training bout.
  void Start(const MatchSetup& setup, const SideArt& art1, const SideArt& art2, TrainingTools* tools);
  // The driver of an online or watched bout (null: stepped here). Not owned.
  void SetDriver(BoutDriver* driver) { driver_ = driver; }
  // One tick: both sides' controls, then the step (here, with its replay
  // entry, or the driver's) and, in training, the tools watch it.
  StepEvents Tick();
  // Forgets the CPUs and the driver when the bout is left.
  void Leave();
  // Whether the window has the focus: without it (only an online match
  // steps so) what this machine's devices hold is not its players' to give;
  // a CPU plays on.
  void SetFocus(bool focused) { focused_ = focused; }

  const MatchSetup& Setup() const { return setup_; }
  // The source a side's controls come from this tick (null: not read here).
  ControlSource* Source(int side);

  // The replay header of this bout: how it was played and by whom (`names`:
  // this machine's player, the other machine's).
  replay::ReplayHeader Header(uint64_t rulesHash, const std::string& ownName,
                              const std::string& otherName) const;

  BoutSession Bout;
  BoutRecording Recording;

 private:
  // A device's controls as this tick read them.
  struct DeviceRead : ControlSource {
    Controls value;
    Controls Read() override { return value; }
  };

  BattleControls& devices_;
  DeviceRead deviceRead_[2];
  MatchSetup setup_;
  std::unique_ptr<ControlSource> cpu_[2];
  TrainingTools* tools_ = nullptr;
  std::unique_ptr<TrainingSources> training_;
  BoutDriver* driver_ = nullptr;
  bool focused_ = true;
};

}  // namespace varnel
