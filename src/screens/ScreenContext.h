#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "input/BattleControls.h"
#include "input/InputStates.h"
#include "match/Cues.h"
#include "match/MatchSetup.h"
#include "platform/Platform.h"
#include "platform/TDXDraw.h"
#include "platform/TDXImageList.h"

namespace varnel {

class BoutWatch;
class Match;
class OnlineView;
class TrainingTools;

// Screen modes and play modes.
enum : uint8_t { smTitle = 1, smLoadout = 2, smBattle = 3 };
enum : uint8_t { pmTraining = 1, pmVersus = 2 };

// The picture buttons of the title.
enum class TitleChoice : uint8_t { Single, Config, End };

// What a screen asks of the program around it: switching screens (the one
// way to), the title's own buttons and menu panel, the cues and the tune,
// the bout's start and end for its replay, and what the next match is.
class ScreenHost {
 public:
  virtual ~ScreenHost() = default;
  virtual void ChangeScreen(uint8_t oldMode, uint8_t newMode) = 0;
  virtual uint8_t CurrentScreen() const = 0;
  virtual void TitleClicked(TitleChoice choice) = 0;
  virtual void ShowPanel(bool visible) = 0;
  virtual void PlayCue(Cue cue) = 0;
  virtual void StartTune(bool start) = 0;
  virtual void PauseTune(bool pause) = 0;
  virtual void BoutStarted() = 0;
  virtual void BoutLeft() = 0;
  // What kind of match the next bout is, and its whole setup (made once
  // per bout: a CPU's seed from the clock is drawn there).
  virtual MatchMode NextMode() const = 0;
  virtual MatchSetup NextSetup() = 0;
  // The match rules the next bout is played under, and the loadout's step
  // to the next choice (kept in the settings).
  virtual MatchRules NextRules() const { return MatchRules{}; }
  virtual void StepRules() {}
  // The replay being watched and the online match, while there is one.
  virtual BoutWatch* Watching() const = 0;
  virtual OnlineView* OnlineSide() const = 0;
};

// The pictures the screens draw from.
struct ScreenPictures {
  TDXImageList& system;
  TDXImageList& weapons;
  TDXImageList& body;
  TDXImageList& effect;
  TDXImageList& mirror;
  TDXImageList& mirrorEffect;
};

// Everything a screen is given: the display (its back surface and canvas),
// the pictures, the platform (the key table the screens read key presses
// from, the window, the pads), player 1's state set of this tick, the
// devices' controls, the match and its training tools, the CPU's menu
// choices, and the host.
struct ScreenContext {
  TDXDraw& draw;
  ScreenPictures pictures;
  platform::Platform& platform;
  const InputStates& states;
  BattleControls& controls;
  Match& match;
  TrainingTools& training;
  // The CPU's level picked on the loadout, and the seed --cpu-seed gives.
  int& menuCpuLevel;
  const std::optional<uint64_t>& cpuSeed;
  ScreenHost& host;
};

// One screen: made once, entered and left as the screens switch, worked
// once a frame while current; the mouse's clicks and moves in surface pixels.
class Screen {
 public:
  explicit Screen(ScreenContext& context) : ctx_(context) {}
  virtual ~Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  virtual void Enter() {}
  virtual void Frame() = 0;
  virtual void MouseDown(int /*x*/, int /*y*/) {}
  virtual void MouseMove(int /*x*/, int /*y*/) {}
  virtual void Leave() {}

 protected:
  ScreenContext& ctx_;
};

}  // namespace varnel
