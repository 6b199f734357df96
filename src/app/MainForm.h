#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reach/RoomPath.h"
#include "match/BoutRecording.h"
#include "app/OnlineNotice.h"
#include "app/OnlinePlay.h"
#include "app/Settings.h"
#include "screens/TDXButton.h"
#include "app/TMenuPanel.h"
#include "match/Match.h"
#include "input/BattleControls.h"
#include "platform/Platform.h"
#include "platform/PlatformEvent.h"
#include "platform/TDXDraw.h"
#include "platform/TDXImageList.h"
#include "platform/TDXSound.h"
#include "platform/TDXTimer.h"
#include "platform/TDXWaveList.h"
#include "session/BoutSession.h"
#include "session/TWeapon.h"
#include "screens/Battle.h"
#include "screens/LoadoutScreen.h"
#include "screens/ScreenContext.h"
#include "screens/TitleScreen.h"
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

// The main window. It owns every component of the program (display, frame
// timer, input, sound, picture lists, the title's menu panel),
// reads the settings at start-up and drives the game from one frame handler.
// Screens are switched only through ChengeWindowMode; the form owns the one
// match and the screens, and routes events to the current one.
class TForm1 : public ScreenHost, public OnlineScreens {
 public:
  // Loads the components, then runs FormCreate.
  explicit TForm1(platform::Platform& platform);
  // Runs FormDestroy.
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Components: the display, the frame timer, player 1's keys, the sound,
  // the title's panel, the picture lists and the pad component.
  std::unique_ptr<TDXDraw> DXDraw;
  TDXTimer DXTimer;
  std::unique_ptr<TDXInput> DXInput;
  TDXSound DXSound;
  TDXWaveList DXWaveList;
  std::unique_ptr<TMenuPanel> MenuMode;
  TDXImageList SystemList;
  TDXImageList WeaponList, BodyList, EffectList;
  TDXImageList MirrorList, MirrorEffect;
  std::unique_ptr<TDDIDEX> PadInput;
  // Players the command line gives to the CPU (--cpu P:LEVEL[:SEED]).
  CpuPlan CommandLineCpu[2];
  // The online match, when the program hosts or joins one.
  std::unique_ptr<OnlinePlay> Online;
  // A bout against the CPU chosen on the title: player 2 is the CPU at the
  // level picked on the loadout screen, with the seed --cpu-seed gives (to
  // repeat a bout), else one from the clock at the start of each bout. The
  // same seed rule makes the training dummy's CPU and the random weapon.
  bool CpuBout = false;
  int MenuCpuLevel = 3;
  std::optional<uint64_t> CpuSeedOverride;
  // The training mode's tools, for the bout of the battle screen.
  TrainingTools Training;
  // The saved bout being watched instead of played.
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
  // The one match: its setup, its bout (what the battle screen draws) and
  // the bout's replay as it is played.
  Match Game{PlayerControls};
  BoutSession& Bout = Game.Bout;
  BoutRecording& Recording = Game.Recording;
  // The next bout's setup: its kind, both records, the CPUs.
  MatchSetup NextSetup() override;
  // The rules a bout starts under: rounds only in a versus bout here (with
  // the CPU too), as the loadout chose them, or a watched replay's; else a
  // single bout. The loadout's row steps them.
  MatchRules NextRules() const override;
  void StepRules() override;
  // The battle screen's supervisor (pause, pulled pads, the rematch key).
  BoutSupervisor* Supervisor = nullptr;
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

  // Shows the game in another language or with other colours for player 2,
  // at once: the panel's captions, every text drawn from the next frame on
  // and player 2's pictures (see Appearance).
  void ApplyAppearance(const Appearance& appearance);
  // Bout replays (MainFormReplays.cpp): the bout's start and end, one tick
  // of it (played or watched), watching a replay file, and what the frame
  // loop must do about the watcher (true: stop; headless it ends with the
  // replay, and a difference exits with status 6).
  void BoutStarted() override;
  void BoutLeft() override;
  bool StartWatching(const std::string& path, std::string* error);
  bool WatchStops(bool headless);
  replay::ReplayStore ReplayFolder() const;
  uint64_t RulesHash() const;
  // What kind of match the next bout is: the one place that asks how the
  // player got there (the title's buttons, an online match, a replay).
  MatchMode NextMode() const override;
  // The replays page: opened from the game menu, filled each time it shows.
  void ReplaysButtonClick();
  void ReplaysShow();
  void WatchButtonClick();
  void DeleteButtonClick();
  // Keeps the selected replay from the prune, or lets it go again.
  void KeepButtonClick();
  // The online page (MainFormOnline.cpp): opened from the game menu; host or
  // join from its boxes (the command line's --host and --join start the
  // same way, through StartOnline), its status line each title frame, cancel.
  void OnlineButtonClick();
  void ShowOnlinePage();
  void OnlineShow();
  void RefuseOnlineStart(TextKey why);
  // A page of the title's panel left by a key or a pad: the game menu again
  // (the online page as its cancel does).
  void PanelBack();
  void HostButtonClick();
  void JoinButtonClick();
  // The page's rooms: made on the port box's port, or joined by the code
  // box's code, through the lobby box's lobby.
  void CreateRoomClick();
  void JoinRoomClick();
  void OnlineCancelClick();
  void StepOnlineDelay(int delta);
  bool StartOnline(bool host, const std::string& address, int port, int delay, uint16_t localPort = 0);
  // A room by code through the lobby at `lobby` (empty: settings.ini's
  // online.lobby): the host's on `port`, or the guest's into `code`; a
  // twelve-letter code joins its address with no lobby. The path is found on
  // a thread; the title frames ask it and start the match when it is there.
  bool StartRoom(bool host, const std::string& lobby, const std::string& code, int port, int delay);
  std::string LobbyAddress(const std::string& given) const;
  void RoomFrame();
  bool FindingRoom() const { return roomPath_ != nullptr; }
  void KeepOnlineBoxes(const std::string& address, int port, const std::string& lobby = "");
  void OnlineTitleFrame();

  // Plays cue index of DXWaveList without waiting.
  void PlayCue(int index);

  platform::Platform& Platform;

  // What the screens ask of the form.
  void ChangeScreen(uint8_t oldMode, uint8_t newMode) override { ChengeWindowMode(oldMode, newMode); }
  uint8_t CurrentScreen() const override { return ScreenMode; }
  void TitleClicked(TitleChoice choice) override;
  void ShowPanel(bool visible) override { ShowMenuPanel(visible); }
  void PlayCue(Cue cue) override { PlayCue(static_cast<int>(cue)); }
  void StartTune(bool start) override;
  void PauseTune(bool pause) override;
  BoutWatch* Watching() const override { return Watch.get(); }
  OnlineView* OnlineSide() const override;

  // What the online match asks of the screens (MainFormOnline.cpp).
  bool BoutDecided() const override;
  void EnterOnlineLoadout(bool ownIsPlayer2) override;
  std::pair<uint8_t, int8_t> OwnChoice(int ownSide) const override;
  void OtherChose(int otherSide, uint8_t category, int8_t index) override;
  void StartOnlineBout() override;
  void OnlineRematch(bool ownIsPlayer2) override;
  void OnlineEnded() override;

 private:
  Screen* ScreenOf(uint8_t mode);
  // The screens, made with the form, and what they are given.
  std::unique_ptr<ScreenContext> context_;
  std::unique_ptr<TitleScreen> title_;
  std::unique_ptr<LoadoutScreen> loadout_;
  std::unique_ptr<BattleScreen> battle_;
  void LoadComponents();
  bool watchNext_ = false;  // the bout being made is a replay's
  std::vector<replay::ReplayEntry> replayEntries_;
  // The replay 削除 was pressed for once: a second press deletes it.
  std::optional<std::filesystem::path> deleteAsked_;
  void ForgetDeleteAsked();
  // The keep button's caption for the row selected.
  void ShowKeepCaption();
  replay::ReplayListing replayListing_;
  void WarmReplayList();
  // The online page's input delay, and what its status line says while no
  // match is on (a bad port, a host that could not start, why one ended).
  int onlineDelay_ = 1;
  bool onlinePageFilled_ = false;
  OnlineNotice onlineNotice_;
  reach::RoomHandle roomPath_;  // a room's path being found
  bool roomHost_ = false;
  std::string roomCodeSaid_;
  // The rules of a replay about to be watched, while its bout is made.
  std::optional<MatchRules> watchRules_;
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

// The form of the program; the screens' state (screens/*.h) is reset when
// a form is made.
extern TForm1* Form1;

}  // namespace varnel
