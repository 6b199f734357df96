// Menus without the mouse: a page of the title's panel goes back to the game
// menu on Escape (the online page as its cancel does); from the title, Tab
// and Enter open the loadout, where each player picks with its own device
// (player 1 the keys, player 2 the pad) and starts; Escape or X on the
// loadout goes back to the title.
#include <gtest/gtest.h>

#include <string>

#include "app/MainForm.h"
#include "app/TMenuPanel.h"
#include "support/NullPlatform.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::JsonField;

platform::PlatformEvent KeyEvent(const std::string& name) {
  platform::PlatformEvent e;
  e.type = platform::PlatformEvent::Type::KeyDown;
  e.keyName = name;
  return e;
}

TEST(MenuKeys, EscapeOrXOnAPageGoesBackToTheGameMenu) {
  testing::NullPlatform np;
  auto form = np.Start();
  TMenuPanel& panel = *form->MenuMode;
  for (const char* key : {"Escape", "X"}) {
    SCOPED_TRACE(key);
    form->ConfigButtonClick();
    ASSERT_EQ(panel.ActivePageIndex(), 1);
    form->ControlsHandleEvent(KeyEvent(key));
    EXPECT_EQ(panel.ActivePageIndex(), 0);
  }
  // In the name box X is a letter: the page stays.
  form->ConfigButtonClick();
  panel.Host.SetFocus(panel.NameEdit);
  form->ControlsHandleEvent(KeyEvent("X"));
  EXPECT_EQ(panel.ActivePageIndex(), 1);
  form->ControlsHandleEvent(KeyEvent("Escape"));
  EXPECT_EQ(panel.ActivePageIndex(), 0);
  // The online page: back is its cancel.
  form->OnlineButtonClick();
  ASSERT_EQ(panel.Pages(panel.ActivePageIndex()), panel.OnlineSheet);
  form->ControlsHandleEvent(KeyEvent("Escape"));
  EXPECT_EQ(panel.ActivePageIndex(), 0);
  EXPECT_FALSE(form->Online);
  form->FormClose();
}

std::string Tap(int tick, const char* key) {
  return std::to_string(tick) + " key " + key + " down\n" + std::to_string(tick + 1) + " key " + key +
         " up\n";
}

TEST(MenuKeys, TheLoadoutIsPickedByEachPlayersOwnDeviceAndLeftByEscapeOrX) {
  // Tab to the game menu's first button (two players), Enter; player 1:
  // Right (the next sword), Down (magic), Z (done); player 2 on the pad:
  // right twice (the third sword), A (start).
  const std::string run = "0 pad attach\n" + Tap(3, "Tab") + Tap(5, "Return") + Tap(10, "Right") +
                          Tap(13, "Down") + Tap(16, "Z") +
                          "20 pad axis 0 32767\n22 pad axis 0 0\n24 pad axis 0 32767\n26 pad axis 0 0\n"
                          "28 pad button 0 down\n30 pad button 0 up\n";
  auto played = testing::RunGame(run, {"--frames", "40", "--trace", "-"});
  ASSERT_EQ(played.status, 0) << played.errors;
  EXPECT_EQ(JsonField(played.lines[8], "screen"), "2");
  EXPECT_EQ(JsonField(played.lines[8], "playMode"), "2");
  const std::string& last = played.lines.back();
  ASSERT_EQ(JsonField(last, "screen"), "3");
  const std::string p1 = JsonField(JsonField(last, "p1"), "weapon"),
                    p2 = JsonField(JsonField(last, "p2"), "weapon");
  EXPECT_EQ(JsonField(p1, "category"), "2");
  EXPECT_EQ(JsonField(p1, "index"), "0");
  EXPECT_EQ(JsonField(p2, "category"), "0");
  EXPECT_EQ(JsonField(p2, "index"), "2");
  // Held keys from the title do not act on the loadout; Escape and X leave it.
  for (const char* back : {"Escape", "X"}) {
    SCOPED_TRACE(back);
    auto left = testing::RunGame(Tap(3, "Tab") + Tap(5, "Return") + Tap(12, back),
                                 {"--frames", "16", "--trace", "-"});
    ASSERT_EQ(left.status, 0) << left.errors;
    EXPECT_EQ(JsonField(left.lines[10], "screen"), "2");
    EXPECT_EQ(JsonField(left.lines.back(), "screen"), "1");
  }
}

}  // namespace
}  // namespace varnel
