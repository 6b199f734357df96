// The title's image-button actions, the menu panel's handlers and the switch
// between a window and full screen.
#include "app/Appearance.h"
#include "app/MainForm.h"
#include "app/Player2Colours.h"
#include "app/SettingSpecs.h"
#include "app/TMenuPanel.h"
#include "text/GameText.h"

namespace varnel {

// --- The panel's controls -------------------------------------------------------

void TForm1::CreateMenuPanel() {
  MenuMode = std::make_unique<TMenuPanel>(Platform.events, Platform.fonts);
  MenuMode->StoryButton->OnClick = [this] { StoryButtonClick(); };
  MenuMode->TreButton->OnClick = [this] { TreButtonClick(); };
  MenuMode->CpuButton->OnClick = [this] { CpuButtonClick(); };
  MenuMode->Config->OnShow = [this] { ConfigShow(); };
  MenuMode->SaveButton->OnClick = [this] { SaveButtonClick(); };
  MenuMode->MusicVolume.Down->OnClick = [this] { ChangeVolume("audio.music", -10); };
  MenuMode->MusicVolume.Up->OnClick = [this] { ChangeVolume("audio.music", 10); };
  MenuMode->CueVolume.Down->OnClick = [this] { ChangeVolume("audio.cues", -10); };
  MenuMode->CueVolume.Up->OnClick = [this] { ChangeVolume("audio.cues", 10); };
  languageRow_ = MenuMode->AddOptionRow(TMenuPanel::kFreeOptionRows[0], "");
  coloursRow_ = MenuMode->AddOptionRow(TMenuPanel::kFreeOptionRows[1], "");
  scaleRow_ = MenuMode->AddOptionRow(TMenuPanel::kFreeOptionRows[2], "");
  scaleNote_ = MenuMode->AddNote(416);
  languageRow_.Value->OnClick = [this] { StepOption("display.language"); };
  coloursRow_.Value->OnClick = [this] { StepOption("display.player2_colours"); };
  scaleRow_.Value->OnClick = [this] { StepOption("display.scale"); };
  MenuMode->ControlsButton->OnClick = [this] {
    PlayCue(0);
    MenuMode->SetActivePageIndex(2);
  };
  MenuMode->ReplaysButton->OnClick = [this] { ReplaysButtonClick(); };
  MenuMode->Replays->OnShow = [this] { ReplaysShow(); };
  MenuMode->WatchButton->OnClick = [this] { WatchButtonClick(); };
  MenuMode->DeleteButton->OnClick = [this] { DeleteButtonClick(); };
  MenuMode->KeepButton->OnClick = [this] { KeepButtonClick(); };
  MenuMode->ReplayList->OnChange = [this] {
    ForgetDeleteAsked();
    ShowKeepCaption();
  };
  MenuMode->ReplaysBackButton->OnClick = [this] { SingleButtonClick(); };
  MenuMode->OnlineButton->OnClick = [this] { OnlineButtonClick(); };
  MenuMode->OnlineSheet->OnShow = [this] { OnlineShow(); };
  MenuMode->HostButton->OnClick = [this] { HostButtonClick(); };
  MenuMode->JoinButton->OnClick = [this] { JoinButtonClick(); };
  MenuMode->CreateRoomButton->OnClick = [this] { CreateRoomClick(); };
  MenuMode->JoinRoomButton->OnClick = [this] { JoinRoomClick(); };
  MenuMode->DelayDown->OnClick = [this] { StepOnlineDelay(-1); };
  MenuMode->DelayUp->OnClick = [this] { StepOnlineDelay(1); };
  MenuMode->IpPicture->OnClick = [this] { MenuMode->Host.SetFocus(MenuMode->AddressEdit); };
  MenuMode->OnlineCancelButton->OnClick = [this] { OnlineCancelClick(); };
  // Escape, X or a pad's B: a page goes back as its own back button does.
  MenuMode->Host.OnBack = [this] { PanelBack(); };
  // Hidden until the title screen shows it.
  MenuMode->SetVisible(false);
}

void TForm1::PanelBack() {
  if (!MenuMode) return;
  const int page = MenuMode->ActivePageIndex();
  if (page == MenuMode->IndexOf(MenuMode->OnlineSheet)) {
    OnlineCancelClick();
  } else if (page != 0) {
    PlayCue(0);
    MenuMode->SetActivePageIndex(0);
  }
}

void TForm1::ShowMenuPanel(bool visible) {
  if (MenuMode) MenuMode->SetVisible(visible);
}

bool TForm1::ControlsHandleEvent(const platform::PlatformEvent& event) {
  return MenuMode && MenuMode->Host.HandleEvent(event);
}

// --- Title image buttons ----------------------------------------------------------

void TForm1::SingleButtonClick() {
  PlayCue(0);
  MenuMode->SetActivePageIndex(0);
}

void TForm1::ConfigButtonClick() {
  PlayCue(0);
  MenuMode->SetActivePageIndex(1);
  IsFullScreen = MenuMode->FullScreen->Checked;
}

void TForm1::EndButtonClick() {
  Close();
}

// --- Game menu ------------------------------------------------------------------

void TForm1::StoryButtonClick() {
  PlayMode = pmVersus;
  CpuBout = false;
  PlayCue(0);
  ChengeWindowMode(ScreenMode, smLoadout);
}

void TForm1::TreButtonClick() {
  PlayMode = pmTraining;
  CpuBout = false;
  PlayCue(0);
  ChengeWindowMode(ScreenMode, smLoadout);
}

// Versus in form: the player picks both weapons, the CPU plays player 2.
void TForm1::CpuButtonClick() {
  PlayMode = pmVersus;
  CpuBout = true;
  PlayCue(0);
  ChengeWindowMode(ScreenMode, smLoadout);
}

// --- Settings -------------------------------------------------------------------

void TForm1::ConfigShow() {
  MenuMode->NameEdit->SetText(PlayerName);
  ShowVolumes();
  ShowOptions();
}

void TForm1::ShowOptions() {
  if (!languageRow_.Value) return;
  languageRow_.Caption->Caption = Text(TextKey::SettingsLanguage);
  // What the game shows now; each language named in its own words.
  const Appearance& shown = CurrentAppearance();
  languageRow_.Value->Caption = shown.language == Language::English ? "English" : "日本語";
  coloursRow_.Caption->Caption = Text(TextKey::SettingsPlayer2Colours);
  coloursRow_.Value->Caption =
      Text(shown.player2Colours ? TextKey::Player2ColoursOwn : TextKey::Player2ColoursSame);
  scaleRow_.Caption->Caption = Text(TextKey::SettingsScale);
  const std::string& scale = Preferences.Text("display.scale");
  scaleRow_.Value->Caption = scale == "auto" ? Text(TextKey::ScaleAuto) : "×" + scale;
  // A save that failed is said where the change was made, until one succeeds.
  scaleNote_->Caption = settingsUnsaved_       ? Text(TextKey::SettingsNotSaved)
                        : scale != startScale_ ? Text(TextKey::ScaleFromNextStart)
                                               : "";
}

// The language and the colours show at once; the scale waits for the next
// start, when the window opens.
void TForm1::StepOption(const char* key) {
  const SettingSpec* spec = FindSettingSpec(key);
  if (!spec || spec->choices.empty()) return;
  size_t at = 0;
  while (at < spec->choices.size() && spec->choices[at] != Preferences.Text(key)) ++at;
  Settings next = Preferences;
  if (!next.Set(key, spec->choices[(at + 1) % spec->choices.size()])) return;
  settingsUnsaved_ = !CommitSettings(next, nullptr);
  const Appearance chosen = AppearanceFromSettings(Preferences);
  if (!(chosen == CurrentAppearance())) ApplyAppearance(chosen);
  ShowOptions();
  PlayCue(0);
}

void TForm1::ShowVolumes() {
  MenuMode->MusicVolume.Value->Caption = std::to_string(Preferences.Int("audio.music")) + "%";
  MenuMode->CueVolume.Value->Caption = std::to_string(Preferences.Int("audio.cues")) + "%";
}

// A volume step is applied at once and kept; the cue sounds at the new
// volume, so the player hears it.
void TForm1::ChangeVolume(const char* key, int delta) {
  Settings next = Preferences;
  if (!next.SetInt(key, Preferences.Int(key) + delta)) return;
  settingsUnsaved_ = !CommitSettings(next, nullptr);
  ShowVolumes();
  ShowOptions();
  PlayCue(0);
}

void TForm1::SaveButtonClick() {
  const std::string typed = MenuMode->NameEdit->Text();
  PlayerName = typed;
  // The box keeps showing what was typed until the page is shown again.
  if (PlayerName.empty()) PlayerName = Text(TextKey::NamelessSwordsman);
  const bool full = MenuMode->FullScreen->Checked;
  if (full != IsFullScreen) WindFull(full);
  // Kept for the next start; a name the file cannot hold (a line break
  // pasted in) is kept for this run only.
  Settings next = Preferences;
  next.Set("player.name", typed);
  next.Set("display.full_screen", full ? "on" : "off");
  settingsUnsaved_ = !CommitSettings(next, nullptr);
  ShowOptions();
  PlayCue(0);
}

void TForm1::WindFull(bool full) {
  DXDraw->Finalize();
  platform::VideoBackend* video = Platform.video;
  if (full) {
    // Where the window stood, to put it back there on the way out.
    if (video) savedPlacement_ = video->SavePlacement();
    DXDraw->Options |= doFullScreen;
  } else {
    if (video && savedPlacement_.Valid) video->RestorePlacement(savedPlacement_);
    DXDraw->Options &= ~static_cast<uint32_t>(doFullScreen);
  }
  DXDraw->Initialize();
  IsFullScreen = MenuMode->FullScreen->Checked;
}

// --- How the game shows itself -----------------------------------------------------

void TForm1::ApplyAppearance(const Appearance& appearance) {
  SetAppearance(appearance);
  SetLanguage(appearance.language);
  if (MenuMode) MenuMode->SetTexts();
  ShowOptions();
  // Player 2's pictures made again from player 1's, in whichever colours.
  for (int i = 0; i < MirrorList.Count() && i < BodyList.Count(); ++i) {
    TDIB picture = BodyList.Items(i)->Picture();
    picture.Mirror();
    MirrorList.Items(i)->SetPicture(std::move(picture));
  }
  if (appearance.player2Colours) ColourForPlayer2(MirrorList);
}

}  // namespace varnel
