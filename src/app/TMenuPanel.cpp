/*
 * Builds the menu beside the title picture in one pass: pages are added in a fixed order, each
 * control is placed on its page by pixel position, and most captions are left empty. SetTexts then
 * fills in the wording from the game's text table, so a change of language needs only that call
 * and no rebuilding. The fields are plain pointers, set once in the constructor, to controls
 * handed over to their pages. Rows and notes added later go on the settings page, and their
 * captions stay with whoever asked for them.
 */
#include "app/TMenuPanel.h"

#include <memory>
#include <string>

#include "text/GameText.h"

namespace varnel {
namespace {

// The Japanese name of a Windows font, written with full-width letters; the same name in ASCII
// letters is a different string.
constexpr const char* kMincho = "ＭＳ Ｐ明朝";
constexpr const char* kHeadingFace = "HGP明朝B";

// Makes a control, sets it up fully and only then hands it to the parent, so the parent never
// receives one without bounds or font. `pixels` goes to Font.Size unchanged.
template <class T>
T* Place(widgets::TControl* parent, int left, int top, int width, int height, const std::string& caption,
         const char* face, int pixels, bool bold) {
  auto c = std::make_unique<T>();
  c->SetBounds(left, top, width, height);
  c->Caption = caption;
  c->Font.Name = face;
  c->Font.Size = pixels;
  c->Font.Bold = bold;
  // The move gives up ownership here; what callers keep is the pointer that Add returns.
  return parent->Add(std::move(c));
}

}  // namespace

// Host receives the panel before any page exists, and the control pointers hold nothing usable
// until the body below has assigned them.
TMenuPanel::TMenuPanel(platform::EventBackend* events, platform::FontBackend* fonts)
    : Host(*this, events, fonts) {
  // 367 + 273 = 640, so the panel ends at the right edge of a 640 by 480 screen. The positions
  // below start again from 0 and stay within these 273 by 480 pixels.
  SetBounds(367, 0, 273, 480);

  // The order of the AddPage calls decides the page numbers, 0 for this one up to 4 for
  // OnlineSheet. A page added in between would shift those after it.
  OffLine = AddPage();
  Label4 = Place<widgets::TLabel>(OffLine, 0, 0, 155, 24, "", kHeadingFace, 24, true);
  StoryButton = Place<widgets::TButton>(OffLine, 48, 112, 169, 49, "", kMincho, 19, true);
  TreButton = Place<widgets::TButton>(OffLine, 56, 288, 169, 49, "", kMincho, 19, true);
  // Between the two, in their font and size.
  CpuButton = Place<widgets::TButton>(OffLine, 52, 200, 169, 49, "", kMincho, 19, true);
  ReplaysButton = Place<widgets::TButton>(OffLine, 56, 400, 169, 33, "", kMincho, 19, true);
  // Between training and the replays, in the replays' size.
  OnlineButton = Place<widgets::TButton>(OffLine, 56, 352, 169, 33, "", kMincho, 19, true);

  Config = AddPage();
  Label5 = Place<widgets::TLabel>(Config, 0, 0, 50, 24, "", kHeadingFace, 24, true);
  NameLabel = Place<widgets::TLabel>(Config, 56, 80, 87, 16, "", kMincho, 16, false);
  NameEdit = Place<widgets::TEdit>(Config, 56, 104, 161, 24, "", kMincho, 16, false);
  NameEdit->Color = varnel::Color{0, 0, 0};
  NameEdit->Font.Color = varnel::Color{255, 255, 255};
  FullScreen = Place<widgets::TCheckBox>(Config, 56, 240, 137, 25, "", kMincho, 16, false);
  SaveButton = Place<widgets::TButton>(Config, 56, 376, 161, 33, "", kMincho, 24, true);
  // One volume row, 158 to 252 across from "-" to "+". The labels sit 3 pixels lower than the
  // buttons to centre 16 pixels of text in 22: (22 - 16) / 2 = 3. "100%" is only a starting text,
  // which SetTexts leaves alone.
  auto volumeRow = [&](int top, const char* caption) {
    VolumeRow row;
    row.Caption = Place<widgets::TLabel>(Config, 56, top + 3, 96, 16, caption, kMincho, 16, false);
    row.Down = Place<widgets::TButton>(Config, 158, top, 24, 22, "-", kMincho, 16, true);
    row.Value = Place<widgets::TLabel>(Config, 187, top + 3, 40, 16, "100%", kMincho, 16, false);
    row.Up = Place<widgets::TButton>(Config, 228, top, 24, 22, "+", kMincho, 16, true);
    return row;
  };
  // Rows are 32 pixels apart, and the first of kFreeOptionRows continues the step: 144, 176, 208.
  // The other two, 320 and 348, fit between ControlsButton, which ends at 308, and SaveButton at
  // 376. Moving any of these means checking that list too.
  MusicVolume = volumeRow(144, "");
  CueVolume = volumeRow(176, "");
  ControlsButton = Place<widgets::TButton>(Config, 56, 280, 161, 28, "", kMincho, 16, true);

  ControlsSheet = AddPage();
  ControlsHeading = Place<widgets::TLabel>(ControlsSheet, 0, 0, 100, 24, "", kHeadingFace, 24, true);
  for (int p = 0; p < 2; ++p)
    PlayerHeading[p] = Place<widgets::TLabel>(ControlsSheet, 96 + 92 * p, 40, 60, 16, "", kMincho, 16, true);
  DeviceLabel = Place<widgets::TLabel>(ControlsSheet, 8, 66, 60, 16, "", kMincho, 16, false);
  // One column per player, 92 pixels apart: the buttons start at 72 and 164 and are 88 wide,
  // leaving a gap of 4. Rows are 28 apart, so the last action (a = 5) starts at 236 and ends at
  // 260, just above SecondKeyboardButton at 270.
  for (int p = 0; p < 2; ++p) {
    DeviceButton[p] = Place<widgets::TButton>(ControlsSheet, 72 + 92 * p, 62, 88, 24, "", kMincho, 13, false);
    for (int a = 0; a < 6; ++a)
      BindButton[p][a] =
          Place<widgets::TButton>(ControlsSheet, 72 + 92 * p, 96 + 28 * a, 88, 24, "", kMincho, 13, false);
  }
  // 100 is the button row's 96 plus 4, which centres a 16-pixel label beside a 24-pixel button.
  // Both must keep the same step of 28.
  for (int a = 0; a < 6; ++a)
    ActionLabel[a] = Place<widgets::TLabel>(ControlsSheet, 8, 100 + 28 * a, 60, 16, "", kMincho, 16, false);
  SecondKeyboardButton = Place<widgets::TButton>(ControlsSheet, 8, 270, 244, 26, "", kMincho, 13, false);
  ControlsMessage = Place<widgets::TLabel>(ControlsSheet, 8, 306, 244, 16, "", kMincho, 13, false);
  ApplyButton = Place<widgets::TButton>(ControlsSheet, 8, 376, 118, 33, "", kMincho, 20, true);
  ControlsBackButton = Place<widgets::TButton>(ControlsSheet, 134, 376, 118, 33, "", kMincho, 20, true);

  Replays = AddPage();
  ReplaysLabel = Place<widgets::TLabel>(Replays, 0, 0, 100, 24, "", kHeadingFace, 24, true);
  ReplayList = Place<widgets::TListBox>(Replays, 4, 32, 265, 324, "", "ＭＳ Ｐゴシック", 12, false);
  ReplayStatus = Place<widgets::TLabel>(Replays, 4, 362, 265, 16, "", "ＭＳ Ｐゴシック", 12, false);
  WatchButton = Place<widgets::TButton>(Replays, 4, 386, 84, 33, "", kMincho, 19, true);
  KeepButton = Place<widgets::TButton>(Replays, 94, 386, 84, 33, "", kMincho, 19, true);
  DeleteButton = Place<widgets::TButton>(Replays, 185, 386, 84, 33, "", kMincho, 19, true);
  ReplaysBackButton = Place<widgets::TButton>(Replays, 4, 428, 265, 33, "", kMincho, 19, true);

  OnlineSheet = AddPage();
  OnlineHeading = Place<widgets::TLabel>(OnlineSheet, 0, 0, 170, 24, "", kHeadingFace, 24, true);
  // The picture covers 91 to 181 across. The room controls beside it must end before 91 on the
  // left (4 + 83 = 87) and start after 181 on the right (184).
  MultiPicture = Place<widgets::TImage>(OnlineSheet, 91, 32, 90, 120, "", kMincho, 16, false);
  AddressLabel = Place<widgets::TLabel>(OnlineSheet, 24, 162, 150, 16, "", kMincho, 16, false);
  IpPicture = Place<widgets::TImage>(OnlineSheet, 24, 181, 30, 30, "", kMincho, 16, false);
  AddressEdit = Place<widgets::TEdit>(OnlineSheet, 60, 184, 189, 24, "", kMincho, 16, false);
  PortLabel = Place<widgets::TLabel>(OnlineSheet, 24, 223, 120, 16, "", kMincho, 16, false);
  PortEdit = Place<widgets::TEdit>(OnlineSheet, 150, 220, 99, 24, "", kMincho, 16, false);
  for (widgets::TEdit* edit : {AddressEdit, PortEdit}) {
    edit->Color = varnel::Color{0, 0, 0};
    edit->Font.Color = varnel::Color{255, 255, 255};
  }
  DelayLabel = Place<widgets::TLabel>(OnlineSheet, 24, 255, 120, 16, "", kMincho, 16, false);
  DelayDown = Place<widgets::TButton>(OnlineSheet, 150, 252, 24, 22, "-", kMincho, 16, true);
  // A starting value only; SetTexts does not write it, so a change of language keeps the number
  // shown.
  DelayValue = Place<widgets::TLabel>(OnlineSheet, 195, 255, 20, 16, "1", kMincho, 16, false);
  DelayUp = Place<widgets::TButton>(OnlineSheet, 225, 252, 24, 22, "+", kMincho, 16, true);
  HostButton = Place<widgets::TButton>(OnlineSheet, 24, 292, 109, 41, "", kMincho, 19, true);
  JoinButton = Place<widgets::TButton>(OnlineSheet, 140, 292, 109, 41, "", kMincho, 19, true);
  OnlineStatus = Place<widgets::TLabel>(OnlineSheet, 24, 346, 225, 48, "", kMincho, 13, false);
  // The label is 48 pixels high for 13-pixel text, so a long message can run over several lines
  // instead of one.
  OnlineStatus->WordWrap = true;
  OnlineCancelButton = Place<widgets::TButton>(OnlineSheet, 56, 416, 161, 33, "", kMincho, 19, true);
  // The columns either side of the picture: the buttons at its left, the
  // lobby and the code at its right, the code in letters big enough to read
  // out over a call.
  CreateRoomButton = Place<widgets::TButton>(OnlineSheet, 4, 40, 83, 30, "", kMincho, 13, true);
  JoinRoomButton = Place<widgets::TButton>(OnlineSheet, 4, 112, 83, 30, "", kMincho, 13, true);
  LobbyLabel = Place<widgets::TLabel>(OnlineSheet, 184, 34, 86, 14, "", kMincho, 13, false);
  LobbyEdit = Place<widgets::TEdit>(OnlineSheet, 184, 50, 87, 20, "", kMincho, 13, false);
  CodeLabel = Place<widgets::TLabel>(OnlineSheet, 184, 96, 86, 14, "", kMincho, 13, false);
  CodeEdit = Place<widgets::TEdit>(OnlineSheet, 184, 112, 87, 30, "", kMincho, 17, true);
  for (widgets::TEdit* edit : {LobbyEdit, CodeEdit}) {
    edit->Color = varnel::Color{0, 0, 0};
    edit->Font.Color = varnel::Color{255, 255, 255};
  }

  // This has to come last: SetTexts writes through the pointers assigned above, on all five pages.
  SetTexts();
}

// Compares addresses, not contents, so a page that belongs to another panel gives -1.
int TMenuPanel::IndexOf(const widgets::TTabSheet* page) const {
  for (int i = 0; i < PageCount(); ++i)
    if (Pages(i) == page) return i;
  return -1;
}

// Can be called again at any time after construction. It leaves alone what shows a state rather
// than a fixed wording: the device and key buttons, the volume and delay values, the status lines
// and the edit boxes. Rows from AddOptionRow and notes from AddNote are not remembered here, so
// their owner must caption them again.
void TMenuPanel::SetTexts() {
  Label4->Caption = Text(TextKey::MenuHeading);
  StoryButton->Caption = Text(TextKey::MenuVersus);
  TreButton->Caption = Text(TextKey::MenuTraining);
  CpuButton->Caption = Text(TextKey::MenuCpu);
  ReplaysButton->Caption = Text(TextKey::MenuReplays);
  Label5->Caption = Text(TextKey::SettingsHeading);
  NameLabel->Caption = Text(TextKey::SettingsName);
  FullScreen->Caption = Text(TextKey::SettingsFullScreen);
  SaveButton->Caption = Text(TextKey::SettingsSave);
  MusicVolume.Caption->Caption = Text(TextKey::SettingsMusicVolume);
  CueVolume.Caption->Caption = Text(TextKey::SettingsCueVolume);
  ControlsButton->Caption = Text(TextKey::SettingsControls);
  // The same key as the button that opens the page, so button and heading always agree; the
  // replays and online pages do likewise.
  ControlsHeading->Caption = Text(TextKey::SettingsControls);
  DeviceLabel->Caption = Text(TextKey::ControlsDevice);
  // Counts on from ActionLeft, so the six action keys must stay consecutive in TextKey and in the
  // order of the BindButton rows. For a = 4 it takes the fourth key after ActionLeft, for the
  // label at 100 + 28 * 4 = 212.
  for (int a = 0; a < 6; ++a)
    ActionLabel[a]->Caption = Text(static_cast<TextKey>(static_cast<int>(TextKey::ActionLeft) + a));
  SecondKeyboardButton->Caption = Text(TextKey::ControlsSecondKeyboard);
  ApplyButton->Caption = Text(TextKey::ControlsApply);
  ControlsBackButton->Caption = Text(TextKey::ControlsBack);
  for (int p = 0; p < 2; ++p)
    PlayerHeading[p]->Caption = Text(p == 0 ? TextKey::ControlsPlayer1 : TextKey::ControlsPlayer2);
  ReplaysLabel->Caption = Text(TextKey::MenuReplays);
  WatchButton->Caption = Text(TextKey::ReplaysWatch);
  KeepButton->Caption = Text(TextKey::ReplaysKeep);
  DeleteButton->Caption = Text(TextKey::ReplaysDelete);
  ReplaysBackButton->Caption = Text(TextKey::ReplaysBack);
  OnlineButton->Caption = Text(TextKey::MenuOnline);
  OnlineHeading->Caption = Text(TextKey::MenuOnline);
  AddressLabel->Caption = Text(TextKey::OnlineAddress);
  PortLabel->Caption = Text(TextKey::OnlinePort);
  DelayLabel->Caption = Text(TextKey::OnlineDelay);
  HostButton->Caption = Text(TextKey::OnlineHost);
  JoinButton->Caption = Text(TextKey::OnlineJoin);
  CreateRoomButton->Caption = Text(TextKey::OnlineCreateRoom);
  JoinRoomButton->Caption = Text(TextKey::OnlineJoinRoom);
  LobbyLabel->Caption = Text(TextKey::OnlineLobby);
  CodeLabel->Caption = Text(TextKey::OnlineRoomCode);
}

// Lines up with the volume rows: the same caption column, and a button from 158 to 252. `top` is
// used as given and no record is kept of rows already taken, so each call needs a different one.
TMenuPanel::OptionRow TMenuPanel::AddOptionRow(int top, const std::string& caption) {
  OptionRow row;
  row.Caption = Place<widgets::TLabel>(Config, 56, top + 3, 96, 16, caption, kMincho, 16, false);
  row.Value = Place<widgets::TButton>(Config, 158, top, 94, 22, "", kMincho, 13, false);
  return row;
}

// Spans the width of the option rows, 56 to 252, and starts empty; the caller sets the text
// through the returned pointer.
widgets::TLabel* TMenuPanel::AddNote(int top) {
  return Place<widgets::TLabel>(Config, 56, top, 196, 14, "", kMincho, 13, false);
}

}  // namespace varnel
