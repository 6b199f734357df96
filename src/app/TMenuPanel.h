#pragma once

#include "platform/EventBackend.h"
#include "platform/FontBackend.h"
#include "platform/TDXDraw.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TControlHost.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TListBox.h"
#include "platform/widgets/TPageControl.h"

namespace varnel {

// The title's menu panel MenuMode: a page control with hidden tabs at the
// right of the title screen, holding the game menu (OffLine: versus,
// training and a bout against the CPU), the settings
// page (Config), the controls page (ControlsSheet, opened from the settings
// page), the saved bouts (Replays, opened from the game menu) and the online
// match (OnlineSheet, from the game menu) with their controls as the form
// lays them out. The form wires the controls' events to
// its handlers; Host feeds the panel with events.
//
// The settings page has room for more options, one row each: AddOptionRow
// gives a row its caption and the button that shows and changes its value
// (kFreeOptionRows are the rows still free).
class TMenuPanel : public widgets::TPageControl, public FrameOverlay {
 public:
  TMenuPanel(platform::EventBackend* events, platform::FontBackend* fonts);
  // Captions every control in the game's current language.
  void SetTexts();

  // Drawn over each frame while shown: its controls.
  bool OverlayShown() const override { return Visible(); }
  std::string OverlayLook() const override { return Host.Look(); }
  Rect OverlayBounds() const override { return Host.Bounds(); }
  void PaintOverlay(Surface& frame) override { Host.Paint(frame); }

  // Page 0, the game menu.
  widgets::TTabSheet* OffLine;
  widgets::TLabel* Label4;
  widgets::TButton* StoryButton;
  widgets::TButton* TreButton;
  // A bout against the CPU as player 2.
  widgets::TButton* CpuButton;
  widgets::TButton* ReplaysButton;
  widgets::TButton* OnlineButton;
  // Page 1, the settings.
  widgets::TTabSheet* Config;
  widgets::TLabel* Label5;
  widgets::TLabel* NameLabel;
  widgets::TEdit* NameEdit;
  widgets::TCheckBox* FullScreen;
  widgets::TButton* SaveButton;
  // Volumes: caption, "-", the value, "+".
  struct VolumeRow {
    widgets::TLabel* Caption;
    widgets::TButton* Down;
    widgets::TLabel* Value;
    widgets::TButton* Up;
  };
  VolumeRow MusicVolume, CueVolume;
  widgets::TButton* ControlsButton;

  // An option row on the settings page at a top of kFreeOptionRows: its
  // caption, and a button whose caption shows the value.
  struct OptionRow {
    widgets::TLabel* Caption;
    widgets::TButton* Value;
  };
  OptionRow AddOptionRow(int top, const std::string& caption);
  // A short line of small print on the settings page at `top`.
  widgets::TLabel* AddNote(int top);
  static constexpr int kFreeOptionRows[] = {208, 320, 348};

  // Page 2, the controls: per player (0, 1) the device and one button per
  // action (left, right, up, down, jump, attack); the second keyboard
  // layout for player 2; a line for what the page has to say.
  widgets::TTabSheet* ControlsSheet;
  widgets::TLabel* ControlsHeading;
  widgets::TLabel* PlayerHeading[2];
  widgets::TLabel* DeviceLabel;
  widgets::TButton* DeviceButton[2];
  widgets::TLabel* ActionLabel[6];
  widgets::TButton* BindButton[2][6];
  widgets::TButton* SecondKeyboardButton;
  widgets::TLabel* ControlsMessage;
  widgets::TButton* ApplyButton;
  widgets::TButton* ControlsBackButton;

  // Page 3, the saved bouts: newest first, watch or delete the one selected.
  widgets::TTabSheet* Replays;
  widgets::TLabel* ReplaysLabel;
  widgets::TListBox* ReplayList;
  widgets::TLabel* ReplayStatus;
  widgets::TButton* WatchButton;
  widgets::TButton* KeepButton;
  widgets::TButton* DeleteButton;
  widgets::TButton* ReplaysBackButton;

  // Page 4, the online match: the match's picture under the heading, the
  // host's address (with its picture), the port, the input delay (-, the
  // value, +), host or join, the status line, and cancel.
  widgets::TTabSheet* OnlineSheet;
  widgets::TLabel* OnlineHeading;
  widgets::TImage* MultiPicture;
  widgets::TLabel* AddressLabel;
  widgets::TImage* IpPicture;
  widgets::TEdit* AddressEdit;
  widgets::TLabel* PortLabel;
  widgets::TEdit* PortEdit;
  widgets::TLabel* DelayLabel;
  widgets::TButton* DelayDown;
  widgets::TLabel* DelayValue;
  widgets::TButton* DelayUp;
  widgets::TButton* HostButton;
  widgets::TButton* JoinButton;
  widgets::TLabel* OnlineStatus;
  widgets::TButton* OnlineCancelButton;
  // Rooms by code, beside the match's picture: make one or join one through
  // the lobby of the box (the code box shows the room's code once made).
  widgets::TButton* CreateRoomButton;
  widgets::TButton* JoinRoomButton;
  widgets::TLabel* LobbyLabel;
  widgets::TEdit* LobbyEdit;
  widgets::TLabel* CodeLabel;
  widgets::TEdit* CodeEdit;

  // The index of a page, or -1.
  int IndexOf(const widgets::TTabSheet* page) const;

  widgets::TControlHost Host;
};

}  // namespace varnel
