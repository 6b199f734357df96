#pragma once

#include "platform/EventBackend.h"
#include "platform/FontBackend.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TControlHost.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TPageControl.h"

namespace varnel {

// The title's menu panel MenuMode: a page control with hidden tabs at the
// right of the title screen, holding the game menu (OffLine) and the settings
// page (Config) with their controls as the form lays them out. The form wires
// the controls' events to its handlers; Host feeds the panel with events.
class TMenuPanel : public widgets::TPageControl {
 public:
  TMenuPanel(platform::EventBackend* events, platform::FontBackend* fonts);

  // Page 0, the game menu.
  widgets::TTabSheet* OffLine;
  widgets::TLabel* Label4;
  widgets::TButton* StoryButton;
  widgets::TButton* TreButton;
  // Page 1, the settings.
  widgets::TTabSheet* Config;
  widgets::TLabel* Label5;
  widgets::TLabel* NameLabel;
  widgets::TEdit* NameEdit;
  widgets::TCheckBox* FullScreen;
  widgets::TButton* SaveButton;

  widgets::TControlHost Host;
};

}  // namespace varnel
