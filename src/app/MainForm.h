#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BoutRecording.h"
#include "app/OnlineNotice.h"
#include "app/Settings.h"
#include "app/TDXButton.h"
#include "app/TMenuPanel.h"
#include "cpu/BattleBrain.h"
#include "input/BattleControls.h"
#include "platform/Platform.h"
#include "platform/PlatformEvent.h"
#include "platform/TDXDraw.h"
#include "platform/TDXImageList.h"
#include "platform/TDXSound.h"
#include "platform/TDXTimer.h"
#include "platform/TDXWaveList.h"
#include "platform/TSpriteEngine.h"
#include "session/BoutSession.h"
#include "session/TWeapon.h"
#include "training/TrainingTools.h"

namespace varnel {

struct Appearance;
class BoutSupervisor;
class BoutWatch;
class ControlsPage;
class OnlinePlay;
class TDDIDEX;
class TDXInput;
class TMenuPanel;

// Screen modes and play modes.
enum : uint8_t { smTitle = 1, smLoadout = 2, smBattle = 3 };
enum : uint8_t { pmTraining = 1, pmVersus = 2 };

// The main window. It owns every component of the program (display, frame
// timer, sprite engine, input, sound, picture lists, the title's menu panel),
// reads the settings at start-up and drives the game from one frame handler.
// Screens are switched only through ChengeWindowMode.
class TForm1 {
 public:
  // Loads the components, then runs FormCreate.
  explicit TForm1(platform::Platform& platform);
  // Runs FormDestroy.
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Components, in the order the form declares them.
  std::unique_ptr<TDXDraw> DXDraw;
  TDXTimer DXTimer;
  std::unique_ptr<TSpriteEngine> DXSpriteEngine;
  std::unique_ptr<TDXInput> DXInput;
  TDXSound DXSound;
  TDXWaveList DXWaveList;
  std::unique_ptr<TMenuPanel> MenuMode;
  TDXImageList SystemList;
  TDXImageList WeaponList, BodyList, EffectList;
  TDXImageList MirrorList, MirrorEffect;
  std::unique_ptr<TDDIDEX> PadInput;
  // The bout of the battle screen.
  BoutSession Bout;
  // Players under the CPU (level 0: a person) and its seeds; the CPUs of the
  // current bout, made afresh for each bout.
  int CpuLevel[2] = {0, 0};
  uint64_t CpuSeed[2] = {1, 1};
  std::unique_ptr<BattleBrain> Cpu[2];
  // The online match, when the program hosts or joins one.
  std::unique_ptr<OnlinePlay> Online;
  // A bout against the CPU chosen on the title: player 2 is the CPU at the
  // level picked on the loadout screen. Its seed is SeedOverride when given
  // (--cpu-seed, to repeat a bout), else taken from the clock at the start of
  // each bout; the seed used last is kept so it can be logged.
  bool CpuBout = false;
  int MenuCpuLevel = 3;
  std::optional<uint64_t> CpuSeedOverride;
  uint64_t MenuCpuSeed = 0;
  // The training mode's tools, for the bout of the battle screen.
  TrainingTools Training;
  // Its replay as it is played, or the saved bout being watched instead.
  BoutRecording Recording;
  std::unique_ptr<BoutWatch> Watch;

  // Fields.
  uint8_t ScreenMode = 0;
  std::string PlayerName;
  bool IsFullScreen = false;
  std::vector<std::string> SaveList;

  // The player's settings (settings.ini), both players' controls as they
  // make them, what goes on around the battle step, and the controls page.
  Settings Preferences;
  BattleControls PlayerControls;
  std::unique_ptr<BoutSupervisor> Supervisor;
  std::unique_ptr<ControlsPage> ControlsEditor;
  // settings.ini's path; "" when there is no config folder.
  std::string SettingsPath() const;
  // Makes `next` the game's settings, applies them (volumes, controls) and
  // writes settings.ini; false (and *error) when it could not be written.
  bool CommitSettings(const Settings& next, std::string* error);
  // Applies Preferences: volumes and both players' sources.
  void ApplySettings();
  // A key went down, before the panel's controls see it; true when taken.
  bool FormKeyDown(const platform::PlatformEvent& event);

  // Start-up, frame and shutdown.
  void FormCreate();
  // "window not active" while an online match runs without the focus.
  void DrawInactiveNotice();
  void DXTimerTimer(int lagCount);
  void FormClose();
  void FormDestroy();
  // Asks the form to close; the frame loop runs FormClose next.
  void Close() { closeRequested_ = true; }
  bool CloseRequested() const { return closeRequested_; }
  // Whether FormCreate has run (a halt while loading skips it).
  bool Created() const { return created_; }

  // Screens and the mouse.
  void ChengeWindowMode(uint8_t oldMode, uint8_t newMode);
  void DXDrawMouseDown(int button, int x, int y);
  void DXDrawMouseMove(int x, int y);

  // The title's image buttons and menu panel.
  void SingleButtonClick();
  void ConfigButtonClick();
  void EndButtonClick();
  void StoryButtonClick();
  void TreButtonClick();
  void CpuButtonClick();
  void ConfigShow();
  void SaveButtonClick();
  void WindFull(bool full);
  void ChangeVolume(const char* key, int delta);
  void ShowVolumes();
  // The display options (language, player 2's colours, the window scale):
  // a click steps to the next choice, kept at once.
  void StepOption(const char* key);
  void ShowOptions();

  // The panel's controls, drawn over the surface and fed with events first.
  void CreateMenuPanel();
  void ShowMenuPanel(bool visible);
  bool ControlsHandleEvent(const platform::PlatformEvent& event);
  void DrawControls(Surface& frame);

  // Shows the game in another language or with other colours for player 2,
  // at once: the panel's captions, every text drawn from the next frame on
  // and player 2's pictures (see Appearance).
  void ApplyAppearance(const Appearance& appearance);
  // Bout replays (MainFormReplays.cpp): the bout's start and end, one tick
  // of it (played or watched), watching a replay file, and what the frame
  // loop must do about the watcher (true: stop; headless it ends with the
  // replay, and a difference exits with status 6).
  void BoutStarted();
  void BoutLeft();
  StepEvents BoutTick(const TickInput& input);
  bool StartWatching(const std::string& path, std::string* error);
  bool WatchStops(bool headless);
  void DrawWatchStatus();
  replay::ReplayStore ReplayFolder() const;
  uint64_t RulesHash();
  // The replays page: opened from the game menu, filled each time it shows.
  void ReplaysButtonClick();
  void ReplaysShow();
  void WatchButtonClick();
  void DeleteButtonClick();
  // The online page (MainFormOnline.cpp): opened from the game menu; host or
  // join from its boxes (the command line's --host and --join start the
  // same way, through StartOnline), its status line each title frame, cancel.
  void OnlineButtonClick();
  void ShowOnlinePage();
  void OnlineShow();
  void RefuseOnlineStart(TextKey why);
  void HostButtonClick();
  void JoinButtonClick();
  void OnlineCancelClick();
  void StepOnlineDelay(int delta);
  bool StartOnline(bool host, const std::string& address, int port, int delay);
  void KeepOnlineBoxes(const std::string& address, int port);
  void OnlineTitleFrame();

  // Plays cue index of DXWaveList without waiting.
  void PlayCue(int index);

  platform::Platform& Platform;

 private:
  void LoadComponents();
  std::optional<uint64_t> rulesHash_;
  std::vector<replay::ReplayEntry> replayEntries_;
  replay::ReplayListing replayListing_;
  void WarmReplayList();
  // The online page's input delay, and what its status line says while no
  // match is on (a bad port, a host that could not start, why one ended).
  int onlineDelay_ = 1;
  bool onlinePageFilled_ = false;
  OnlineNotice onlineNotice_;
  bool closeRequested_ = false;
  bool created_ = false;
  int appliedMusic_ = 100, appliedCues_ = 100;
  // The settings page's display option rows (language, colours, scale) and
  // the line that says the scale counts from the next start.
  TMenuPanel::OptionRow languageRow_{}, coloursRow_{}, scaleRow_{};
  widgets::TLabel* scaleNote_ = nullptr;
  std::string startScale_ = "1";  // the scale settings.ini had at start-up
  // settings.ini as this instance last read or saved it: a save keeps what
  // others changed since (Settings::SaveChanges). Whether the last failed.
  Settings preferencesRead_;
  bool settingsUnsaved_ = false;
  platform::WindowPlacement savedPlacement_;
};

// Module-level state of the main form's unit; reset when a form is made.
extern TForm1* Form1;
extern TDXButton *SingleButton, *ConfigButton, *EndButton;
extern TDXButton *StartButton, *BackButton, *PrevButton, *NextButton, *SwordButton, *MagicButton,
    *KnifeButton;
extern uint8_t PlayMode;
extern TWeapon MineWeapon;
extern TEnemyPlayer EnemyPlayer;
extern std::array<int8_t, 5> WeaponLimit;
extern bool BoutOver;
extern bool EnemySelecting;

}  // namespace varnel
