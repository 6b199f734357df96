#pragma once

#include "screens/ScreenContext.h"
#include "screens/TDXButton.h"

namespace varnel {

// The title's picture buttons, made when the title is entered.
extern TDXButton *SingleButton, *ConfigButton, *EndButton;

// The title: the menu panel (the host's) shown, and three picture buttons:
// the game menu, the settings, the end.
class TitleScreen : public Screen {
 public:
  using Screen::Screen;
  void Enter() override;
  void Frame() override;
  void MouseDown(int x, int y) override;
  void MouseMove(int x, int y) override;
  void Leave() override;
};

}  // namespace varnel
