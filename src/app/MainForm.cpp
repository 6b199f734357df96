#include "app/MainForm.h"

#include <cstdio>

#include "app/Appearance.h"
#include "screens/BoutSupervisor.h"
#include "match/BoutWatch.h"
#include "app/ControlsPage.h"
#include "app/ControlsSetup.h"
#include "app/OnlinePlay.h"
#include "app/Player2Colours.h"
#include "reach/RoomPath.h"
#include "app/Pxtone.h"
#include "app/SettingsFile.h"
#include "app/TApplication.h"
#include "app/TMenuPanel.h"
#include "assets/AssetLoader.h"
#include "assets/Catalogue.h"
#include "screens/Battle.h"
#include "input/Ddidex.h"
#include "input/TDXInput.h"
#include "platform/ControllerBackend.h"
#include "platform/DataFolders.h"
#include "screens/LoadoutScreen.h"
#include "screens/WeaponCatalogue.h"

namespace varnel {

TApplication Application;

TForm1* Form1 = nullptr;

namespace {

void FreeButton(TDXButton*& button) {
  delete button;
  button = nullptr;
}

}  // namespace

// --- Loading, start-up and shutdown ---------------------------------------------

TForm1::TForm1(platform::Platform& platform)
    : DXSound(platform.audio), DXWaveList(&DXSound), Platform(platform) {
  Form1 = this;
  SingleButton = ConfigButton = EndButton = nullptr;
  StartButton = BackButton = PrevButton = NextButton = SwordButton = MagicButton = KnifeButton = nullptr;
  PlayMode = 0;
  MineWeapon = TWeapon{};
  EnemyPlayer = TEnemyPlayer{};
  WeaponLimit.fill(0);
  BoutOver = false;
  EnemySelecting = false;
  Mine = Enemy = nullptr;
  SetLanguage(CurrentAppearance().language);
  LoadComponents();
  // A halt while the components load ends the program before start-up.
  if (Application.Terminated) return;
  FormCreate();
  created_ = true;
}

TForm1::~TForm1() {
  FormDestroy();
  // A form destroyed without closing (a halt, a test) still frees the
  // current screen's buttons.
  for (TDXButton** b : {&SingleButton, &ConfigButton, &EndButton, &StartButton, &BackButton, &PrevButton,
                        &NextButton, &SwordButton, &MagicButton, &KnifeButton})
    FreeButton(*b);
  // Components go with the form: the screens before the display they draw on.
  battle_.reset();
  loadout_.reset();
  title_.reset();
  PlayerControls = BattleControls();
  PadInput.reset();
  ControlsEditor.reset();
  if (DXDraw) DXDraw->Overlay = nullptr;
  MenuMode.reset();
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::LoadComponents() {
  DXDraw = std::make_unique<TDXDraw>(Platform.video, Platform.fonts);
  DXTimer.ActiveOnly = true;
  DXTimer.Interval = 1;
  DXInput = std::make_unique<TDXInput>(Platform.keyboard, Platform.windowActive);
  assets::LoadWaveList(DXWaveList);
  CreateMenuPanel();
  DXDraw->Overlay = MenuMode.get();
  for (TDXImageList* list : {&SystemList, &WeaponList, &BodyList, &EffectList, &MirrorList, &MirrorEffect})
    list->DXDraw = DXDraw.get();
  assets::LoadPictureList(SystemList, "SystemList", assets::SystemPictures());
  assets::LoadPictureList(WeaponList, "WeaponList", assets::WeaponPictures());
  assets::LoadPictureList(BodyList, "BodyList", assets::BodyPictures());
  assets::LoadPictureList(EffectList, "EffectList", assets::EffectPictures());
  TDDIDEX::SetExecutableFolder(Platform.executableFolder);
  PadInput = std::make_unique<TDDIDEX>(*Platform.directInput);
  PadInput->SetDebugOption(TDDIDDebugOptions{dioHaltOnError});
  PadInput->Loaded();
  PxtoneBind(Platform.music, Platform.audio);
  context_.reset(new ScreenContext{*DXDraw,
                                   {SystemList, WeaponList, BodyList, EffectList, MirrorList, MirrorEffect},
                                   Platform,
                                   DXInput->States,
                                   PlayerControls,
                                   Game,
                                   Training,
                                   MenuCpuLevel,
                                   CpuSeedOverride,
                                   *this});
  title_ = std::make_unique<TitleScreen>(*context_);
  loadout_ = std::make_unique<LoadoutScreen>(*context_);
  battle_ = std::make_unique<BattleScreen>(*context_);
  Supervisor = &battle_->Supervisor();
  ControlsEditor = std::make_unique<ControlsPage>(*this);
}

void TForm1::FormCreate() {
  // The files it only reads are found from wherever the game was started.
  const auto folders = platform::DataFolders::OfThisProcess(Platform.executableFolder, Platform.configFolder);
  const platform::Located save = folders.Save("save.dat");
  SaveList = LoadSaveList(save.path, save.NoneOf());
  for (int i = 0; i < 5; ++i) WeaponLimit[i] = ReadWeaponLimit(SaveList[i]);
  for (int i = 0; i < BodyList.Count(); ++i) MirrorCopy(MirrorList, *BodyList.Items(i));
  for (int i = 0; i < EffectList.Count(); ++i) MirrorCopy(MirrorEffect, *EffectList.Items(i));
  if (CurrentAppearance().player2Colours) ColourForPlayer2(MirrorList);
  ChengeWindowMode(0, smTitle);
  PlayerName = SaveList[5];
  SystemList.MakeColorTable();
  DXDraw->DefaultColorTable = SystemList.ColorTable;
  DXDraw->ColorTable = DXDraw->DefaultColorTable;
  DXDraw->UpdatePalette();
  if (!pxtone_Ready(nullptr, 2, 44100, 16, 0.1f, true, nullptr))
    MessageBeep("the music player could not start");
  const platform::Located tune = folders.Tune("2.ptcop");
  if (!pxtone_Tune_Load(nullptr, nullptr, tune.path.c_str()))
    MessageBeep("the tune \"" + tune.path + "\" could not be loaded" + tune.NoneOf());
  // Read after save.dat, so its messages come first.
  Preferences = Settings::Load(SettingsPath());
  preferencesRead_ = Preferences;
  WarmReplayList();
  startScale_ = Preferences.Text("display.scale");
  if (!Preferences.Text("player.name").empty()) PlayerName = Preferences.Text("player.name");
  if (Preferences.Text("display.full_screen") == "on") {
    // The display is shown after start-up, so it opens in full screen.
    DXDraw->Options |= doFullScreen;
    MenuMode->FullScreen->Checked = true;
    IsFullScreen = true;
  }
  ApplySettings();
  pxtone_Tune_SetVolume(1.0);
  pxtone_Tune_SetLoop(true);
}

std::string TForm1::SettingsPath() const {
  return Platform.configFolder.empty() ? "" : Platform.configFolder + "settings.ini";
}

void TForm1::ApplySettings() {
  // Only a volume that changed is set: at full volume the players hear
  // (and the music player is asked) exactly what they always were.
  const int music = Preferences.Int("audio.music"), cues = Preferences.Int("audio.cues");
  if (music != appliedMusic_) PxtoneSetMasterVolume(music / 100.0);
  if (cues != appliedCues_ && Platform.audio) Platform.audio->SetVolume(cues / 100.0);
  appliedMusic_ = music;
  appliedCues_ = cues;
  for (int p = 0; p < 2; ++p)
    PlayerControls.SetSource(p, MakeControlSource(Preferences, p, Platform, *PadInput));
}

bool TForm1::CommitSettings(const Settings& next, std::string* error) {
  const std::string path = SettingsPath();
  std::string why = "there is no config folder";
  // What another instance saved meanwhile comes in with this save.
  Settings merged;
  const bool saved = !path.empty() && Settings::SaveChanges(path, preferencesRead_, next, &merged, &why);
  Preferences = saved ? merged : next;
  if (saved) preferencesRead_ = merged;
  ApplySettings();
  if (saved) return true;
  std::fprintf(stderr, "varnel: the settings could not be saved: %s\n", why.c_str());
  if (error) *error = why;
  return false;
}

bool TForm1::FormKeyDown(const platform::PlatformEvent& event) {
  if (ScreenMode == smTitle && ControlsEditor && ControlsEditor->KeyDown(event)) return true;
  if (ScreenMode == smBattle && Supervisor) Supervisor->KeyPressed(event.vk);
  return false;
}

void TForm1::FormClose() {
  ChengeWindowMode(ScreenMode, 0);
  if (!pxtone_Tune_Release()) MessageBeep("the tune could not be released");
  if (!pxtone_Release()) MessageBeep("the music player could not be released");
}

void TForm1::FormDestroy() {
  SaveList.clear();
}

void TForm1::PlayCue(int index) {
  if (TWaveCollectionItem* cue = DXWaveList.Items(index)) cue->Play(false);
}

void TForm1::StartTune(bool start) {
  if (start)
    pxtone_Tune_Start(0, 0);
  else
    pxtone_Tune_Stop();
}

void TForm1::PauseTune(bool pause) {
  PxtonePause(pause);
}

OnlineView* TForm1::OnlineSide() const {
  return Online && Online->Active() ? Online.get() : nullptr;
}

void TForm1::TitleClicked(TitleChoice choice) {
  switch (choice) {
    case TitleChoice::Single:
      SingleButtonClick();
      break;
    case TitleChoice::Config:
      ConfigButtonClick();
      break;
    case TitleChoice::End:
      EndButtonClick();
      break;
  }
}

Screen* TForm1::ScreenOf(uint8_t mode) {
  switch (mode) {
    case smTitle:
      return title_.get();
    case smLoadout:
      return loadout_.get();
    case smBattle:
      return battle_.get();
    default:
      return nullptr;
  }
}

// --- The frame ------------------------------------------------------------------

void TForm1::DXTimerTimer(int /*lagCount*/) {
  if (!DXDraw->CanDraw()) return;
  DXInput->Refresh();
  PadInput->PollDevice(2);
  if (Platform.controllers) Platform.controllers->Refresh();
  // Only an online match steps without the focus; what this machine's
  // players hold then is not theirs to give.
  if (!Platform.windowActive) DXInput->States = InputStates{};
  Game.SetFocus(Platform.windowActive);
  if (Online) Online->Frame();
  // A paused tick (or one that left the bout paused) is drawn by the session.
  // An online bout does not pause: the other side goes on.
  if (ScreenMode == smBattle && !Game.Setup().Online() && Supervisor->BeforeStep()) {
    DXDraw->Flip();
    return;
  }
  DXDraw->Fill(0);
  // Each asks anew: a screen's frame may switch to another.
  if (ScreenMode == smTitle) title_->Frame();
  if (ScreenMode == smLoadout) loadout_->Frame();
  if (ScreenMode == smBattle) battle_->Frame();
  if (ScreenMode == smTitle) ControlsEditor->Tick();
  OnlineTitleFrame();
  if (ScreenMode == smBattle) battle_->DrawOverlays();
  if (Online && !Platform.windowActive) DrawInactiveNotice();
  DXDraw->Flip();
}

// Said in a dark box in the middle of the screen's top, so the player sees
// why the fighter does not answer the keys.
void TForm1::DrawInactiveNotice() {
  TCanvas& c = DXDraw->Canvas();
  c.Font.Name = "ＭＳ Ｐゴシック";
  c.Font.Size = 16;
  const std::string text = Text(TextKey::WindowNotActive);
  const int w = c.TextWidth(text) + 16;
  const Rect box{320 - w / 2, 52, 320 - w / 2 + w, 52 + 28};
  DXDraw->BackSurface().Fill(box, 0x000000);
  c.Brush.Style = TCanvas::TBrushStyle::bsClear;
  c.Font.Color = Color{255, 255, 255};
  c.TextOut(box.left + 8, box.top + 5, text);
  c.Release();
}

// --- Screens --------------------------------------------------------------------

void TForm1::ChengeWindowMode(uint8_t oldMode, uint8_t newMode) {
  if (Screen* left = ScreenOf(oldMode)) left->Leave();
  if (Screen* entered = ScreenOf(newMode)) entered->Enter();
  ScreenMode = newMode;
}

void TForm1::DXDrawMouseDown(int button, int x, int y) {
  if (button != platform::PlatformEvent::mbLeft) return;
  // The title's click may open the loadout, which then sees the same click;
  // a click that opened the battle is not the battle's.
  const bool inBattle = ScreenMode == smBattle;
  if (ScreenMode == smTitle) title_->MouseDown(x, y);
  if (ScreenMode == smLoadout) loadout_->MouseDown(x, y);
  if (inBattle && ScreenMode == smBattle) battle_->MouseDown(x, y);
}

void TForm1::DXDrawMouseMove(int x, int y) {
  if (Screen* shown = ScreenOf(ScreenMode)) shown->MouseMove(x, y);
}

}  // namespace varnel
