// The controls page and what goes on around the battle step, in-process on
// the null backends: what the page refuses and says, and a pad chosen by
// name pulled out mid-bout (the pause names the player, holds the music and
// plays nothing).
#include <gtest/gtest.h>

#include "screens/BoutSupervisor.h"
#include "app/ControlsPage.h"
#include "app/ControlsSetup.h"
#include "app/MainForm.h"
#include "app/TMenuPanel.h"
#include "support/NullPlatform.h"
#include "support/OnePad.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

using platform::PadControl;
using platform::PlatformEvent;

struct ControlsPageTest : ::testing::Test {
  testing::NullPlatform np;
  std::unique_ptr<TForm1> form = np.Start();
  TMenuPanel& panel = *form->MenuMode;
  ControlsPage& page = *form->ControlsEditor;

  void SetUp() override { panel.SetActivePageIndex(2); }
  void Press(int vk) {
    PlatformEvent e;
    e.type = PlatformEvent::Type::KeyDown, e.vk = vk;
    EXPECT_TRUE(form->FormKeyDown(e));
  }
  std::string Keys(int player, int action) const {
    return page.Draft().Text(PlayerSettingKey(player, action));
  }
};

TEST_F(ControlsPageTest, KeysTakenOrReservedAreRefusedWithAMessageAndEscapeGivesUp) {
  panel.SecondKeyboardButton->Click();
  EXPECT_EQ(page.Draft().Text("player2.device"), "keyboard");
  struct Case {
    int vk;
    std::string message;
  } refused[] = {{'A', "「A」は2Pが使っています。別のキーを"},
                 {'P', "「P」はゲームが使うキーです。別のキーを"},
                 {0x20, "「Space」はゲームが使うキーです。別のキーを"},
                 {0x70, "「F1」はトレーニングと通信で使います"},
                 {0x7B, "「F12」はトレーニングで使います。別のキーを"},
                 {0x7A, "「F11」はトレーニングで使います。別のキーを"},
                 {0xFF, "このキーは使えません。別のキーを"}};
  for (const Case& c : refused) {
    panel.BindButton[0][5]->Click();
    ASSERT_TRUE(page.Waiting());
    Press(c.vk);
    EXPECT_EQ(page.Message(), c.message);
    EXPECT_EQ(Keys(0, 5), "Z");
    Press(0x1B);  // Escape: no longer waiting
    EXPECT_FALSE(page.Waiting());
  }
  // A key that works nothing else is taken.
  panel.BindButton[0][3]->Click();
  Press('Q');
  EXPECT_EQ(Keys(0, 3), "Q");
  // A key of the same player moves to the new action.
  panel.BindButton[0][4]->Click();
  Press('Z');
  EXPECT_EQ(Keys(0, 4), "Z");
  EXPECT_EQ(Keys(0, 5), "");
  EXPECT_EQ(panel.BindButton[0][4]->Caption, "Z");
  // Nothing reaches the game before Apply, and an action left without a
  // key is not applied.
  EXPECT_EQ(form->Preferences.Text("player1.jump"), "X");
  panel.ApplyButton->Click();
  EXPECT_EQ(page.Message(), "1Pの「攻撃」に何も割り当てられていません");
  EXPECT_EQ(form->Preferences.Text("player1.jump"), "X");
  panel.BindButton[0][5]->Click();
  Press('X');
  panel.ApplyButton->Click();
  EXPECT_EQ(form->Preferences.Text("player1.jump"), "Z");
  EXPECT_EQ(form->Preferences.Text("player1.attack"), "X");
  EXPECT_EQ(page.Message(), "適用しました (保存できませんでした)");  // no config folder here
}

TEST_F(ControlsPageTest, OverlappingKeyboardsAreNotAppliedAndTheFirstPadIsFixed) {
  // Player 2 still on the first pad, so player 1 may take A...
  panel.BindButton[0][5]->Click();
  Press('A');
  EXPECT_EQ(Keys(0, 5), "A");
  // ...and the first pad's layout is the pad component's.
  panel.BindButton[1][0]->Click();
  EXPECT_FALSE(page.Waiting());
  EXPECT_EQ(page.Message(), "1台目のパッドの配置は変えられません");
  EXPECT_EQ(panel.BindButton[1][4]->Caption, "ボタン1");
  // The layout button will not take A from player 1.
  panel.SecondKeyboardButton->Click();
  EXPECT_EQ(page.Message(), "「A」は1Pが使っています");
  EXPECT_EQ(page.Draft().Text("player2.device"), "pad");
  // Player 2 put on the keyboard by hand (pad → none → keyboard): A is on
  // both, and Apply says so and applies nothing.
  panel.DeviceButton[1]->Click();
  EXPECT_EQ(panel.DeviceButton[1]->Caption, "なし");
  panel.DeviceButton[1]->Click();
  EXPECT_EQ(page.Draft().Text("player2.device"), "keyboard");
  const Settings before = form->Preferences;
  panel.ApplyButton->Click();
  EXPECT_EQ(page.Message(), "「A」が1Pと2Pで重なっています");
  EXPECT_TRUE(form->Preferences == before);
}

// The settings page's volume steps are heard at once: the tune and the cues
// take the new volume, within 0..100 %.
TEST_F(ControlsPageTest, VolumeStepsApplyAtOnceWithinTheirRange) {
  panel.SetActivePageIndex(1);
  panel.MusicVolume.Down->Click();
  panel.MusicVolume.Down->Click();
  EXPECT_EQ(form->Preferences.Int("audio.music"), 80);
  EXPECT_DOUBLE_EQ(np.music.volume, 0.8);
  EXPECT_EQ(panel.MusicVolume.Value->Caption, "80%");
  panel.MusicVolume.Up->Click();
  panel.MusicVolume.Up->Click();
  panel.MusicVolume.Up->Click();  // already at 100
  EXPECT_EQ(form->Preferences.Int("audio.music"), 100);
  EXPECT_DOUBLE_EQ(np.music.volume, 1.0);
  for (int i = 0; i < 12; ++i) panel.CueVolume.Down->Click();
  EXPECT_EQ(form->Preferences.Int("audio.cues"), 0);
  EXPECT_DOUBLE_EQ(np.audio.volume, 0.0);
  EXPECT_EQ(panel.CueVolume.Value->Caption, "0%");
}

// A step that could not be saved (here: no config folder) says so on the
// settings page, in the page's language, until a save succeeds.
TEST_F(ControlsPageTest, ASettingThatCouldNotBeSavedSaysSoOnThePage) {
  panel.SetActivePageIndex(1);
  auto shown = [&](const std::string& text) {
    for (const auto& child : panel.Config->Children())
      if (auto* label = dynamic_cast<widgets::TLabel*>(child.get()); label && label->Caption == text)
        return true;
    return false;
  };
  EXPECT_FALSE(shown("設定を保存できませんでした"));
  panel.MusicVolume.Down->Click();
  EXPECT_TRUE(shown("設定を保存できませんでした"));
  EXPECT_EQ(panel.MusicVolume.Value->Caption, "90%");  // applied all the same
  // With a folder to save in, the next step clears it.
  form->Platform.configFolder = testing::TempDir("page-unsaved").string() + "/";
  panel.CueVolume.Down->Click();
  EXPECT_FALSE(shown("設定を保存できませんでした"));
}

using testing::OnePad;

TEST(BoutSupervisorTest, APadChosenByNamePulledOutPausesNamingThePlayerAndPlaysNothing) {
  testing::NullPlatform np;
  OnePad pad;
  np.p.controllers = &pad;
  auto form = np.Start();
  Settings s = form->Preferences;
  ASSERT_TRUE(s.Set("player2.device", "pad:Test Pad"));
  ASSERT_TRUE(s.Set("player2.pad_attack", "x"));
  form->CommitSettings(s, nullptr);
  form->ChengeWindowMode(smTitle, smLoadout);
  PlayMode = pmVersus;
  form->ChengeWindowMode(smLoadout, smBattle);
  pad.held = PadControl{PadControl::Kind::Button, platform::kPadX, false};
  EXPECT_TRUE(form->PlayerControls.Read().player[1].Has(Controls::kAttack));
  for (int i = 0; i < 20; ++i) form->DXTimerTimer(0);
  ASSERT_FALSE(form->Supervisor->Paused());

  pad.attached = false;
  np.music.log.clear();
  const size_t played = np.audio.played.size();
  const BattleState before = form->Bout.State;
  for (int i = 0; i < 30; ++i) form->DXTimerTimer(0);
  EXPECT_TRUE(form->Supervisor->Paused());
  EXPECT_EQ(form->Supervisor->Message(), "プレイヤー2のパッドが抜けました");
  EXPECT_EQ(np.music.log, std::vector<std::string>{"Pause"});
  EXPECT_EQ(np.audio.played.size(), played);
  EXPECT_EQ(Hash(form->Bout.State), Hash(before));

  pad.attached = true;
  form->DXTimerTimer(0);
  EXPECT_FALSE(form->Supervisor->Paused());
  EXPECT_EQ(np.music.log, (std::vector<std::string>{"Pause", "Resume"}));
  EXPECT_NE(Hash(form->Bout.State), Hash(before));
  form->FormClose();
}

}  // namespace
}  // namespace varnel
