#pragma once

#include <array>
#include <cstdint>

#include "battle/TickInput.h"
#include "platform/KeyPresses.h"
#include "screens/ScreenContext.h"
#include "screens/TDXButton.h"
#include "session/TWeapon.h"

namespace varnel {

// The loadout's state, kept between its screens: the play mode the title
// chose, both players' records, whose record the screen edits, the
// settings file's weapon limits, and the loadout's buttons (made when it is
// entered).
extern uint8_t PlayMode;
extern TWeapon MineWeapon;
extern TEnemyPlayer EnemyPlayer;
extern bool EnemySelecting;
extern std::array<int8_t, 5> WeaponLimit;
extern TDXButton *StartButton, *BackButton, *PrevButton, *NextButton, *SwordButton, *MagicButton,
    *KnifeButton;

// The loadout screen: one player's weapon choice at a time, picked with the
// mouse. In versus mode player 1 chooses first and the start button hands
// the screen to player 2; in training only player 1 chooses. In a bout
// against the CPU the player chooses both weapons as in versus, and also the
// CPU's level on a row of stars, or gives the CPU a random weapon and starts
// with one click.

class LoadoutScreen : public Screen {
 public:
  using Screen::Screen;
  // The buttons, and both records the catalogue's first sword.
  void Enter() override;
  void Frame() override {
    ReadKeys();
    if (ctx_.host.CurrentScreen() == smLoadout) SelectDraw();
  }
  // A click, then Back to the title.
  void MouseDown(int x, int y) override;
  void MouseMove(int x, int y) override { SelectMouseMove(x, y); }
  void Leave() override;

  // One frame: buttons, the weapon's picture and name, the two star rows and,
  // in versus mode, whose turn it is.
  void SelectDraw();
  // A left click: the buttons act, then the category change, the index wrap
  // and the refill of the choosing player's record run on every click.
  void SelectClick(int x, int y);
  // Highlights the button under the mouse.
  void SelectMouseMove(int x, int y);
  // The loadout without the mouse: the choosing player's own controls (player
  // 1's keys, player 2's pad or keys in a versus bout): left and right the
  // weapon, up and down the kind, attack (Z, a pad's A) or Enter START, jump
  // (X, a pad's B) or Escape back to the title; Tab steps the match rules.
  // Each acts as the click on its button would.
  void ReadKeys();

 private:
  void StartWithRandomWeapon();
  // A click in the middle of a button.
  void Tap(const TDXButton* button);
  // What each player held at the last read: a control acts as it goes down.
  Controls held_[2];
  platform::KeyPresses presses_;
  void DrawOnline(Surface& back, const OnlineView& online);
  void DrawStars(Surface& back, int y, int filled);
  // Whether the mouse is over the random weapon's button (lit, like the
  // picture buttons).
  bool randomLit_ = false;
  bool rulesLit_ = false;
  // The rules' row: only for a versus bout here (with the CPU too).
  bool RulesShown() const {
    const MatchMode mode = ctx_.host.NextMode();
    return mode == MatchMode::Versus || mode == MatchMode::VsCpu;
  }
};

// The CPU level (1..5) of the star under (x, y) in the level row, or 0.
int CpuLevelAt(int x, int y);

// The highest index the loadout lets a category reach for a settings-file
// limit: the limit itself when the catalogue has that row, else the
// category's last row (so every choice has a picture).
int8_t UsableLimit(int8_t limit, int8_t lastRow);

// Left edge of the weapon picture for a window of outer width w: (w − 154) / 2
// rounded to the nearest integer, ties to even.
int PictureLeft(int outerWidth);

}  // namespace varnel
