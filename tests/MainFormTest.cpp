// The main form: start-up, the frame, the screen switch and the mouse.
#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "battle/Battle.h"
#include "screens/Battle.h"
#include "input/InputStates.h"
#include "input/TDXInput.h"
#include "support/NullPlatform.h"

namespace varnel {
namespace {

using platform::PlatformEvent;

// Gives each test a form that has already started on an in-memory platform. The order of the
// fields matters: np must exist before Start() is called on it, and since members are destroyed in
// reverse, the form goes first, while its platform is still alive.
struct MainFormTest : ::testing::Test {
  testing::NullPlatform np;
  std::unique_ptr<TForm1> form = np.Start();
  // Taking the cues also empties the list, so each call returns just what was played since the
  // previous one. Several tests call it only to discard earlier sounds.
  std::vector<std::string> Cues() { return form->DXWaveList.TakePlayed(); }
};

TEST_F(MainFormTest, StartUpEntersTheTitleBuildsMirrorsAndSetsThePalette) {
  EXPECT_EQ(form->ScreenMode, smTitle);
  ASSERT_NE(SingleButton, nullptr);
  EXPECT_EQ(StartButton, nullptr);
  // The loop below uses one index for both lists, so a difference in length has to end the test
  // here.
  ASSERT_EQ(form->MirrorList.Count(), form->BodyList.Count());
  ASSERT_EQ(form->MirrorEffect.Count(), form->EffectList.Count());
  for (int i = 0; i < form->BodyList.Count(); ++i) {
    const TDIB& a = form->BodyList.Items(i)->Picture();
    const TDIB& m = form->MirrorList.Items(i)->Picture();
    ASSERT_EQ(a.Width(), m.Width());
    // Samples every seventh row and fifth column rather than all pixels. The picture is flipped as
    // a whole: at width 100, column 5 must equal column 94 of the mirror.
    for (int y = 0; y < a.Height(); y += 7)
      for (int x = 0; x < a.Width(); x += 5) ASSERT_EQ(a.At(x, y), m.At(a.Width() - 1 - x, y));
    EXPECT_EQ(form->MirrorList.Items(i)->PatternWidth, form->BodyList.Items(i)->PatternWidth);
  }
  EXPECT_EQ(form->DXDraw->ColorTable, form->SystemList.ColorTable);
  EXPECT_EQ(form->DXDraw->ColorTable[255], (Color{255, 255, 255}));
  // Music start-up in order.
  ASSERT_GE(np.music.log.size(), 4u);
  EXPECT_EQ(np.music.log[0], "Ready");
  EXPECT_EQ(np.music.log[1], "TuneLoad 2.ptcop");
}

TEST_F(MainFormTest, OnlyTheLeftButtonActs) {
  Cues();
  for (int button : {PlatformEvent::mbRight, PlatformEvent::mbMiddle}) {
    form->DXDrawMouseDown(button, 50, 150);  // on SingleButton
    form->DXDrawMouseDown(button, 10, 460);  // on EndButton
  }
  EXPECT_TRUE(Cues().empty());
  EXPECT_FALSE(form->CloseRequested());
  // The same point as the first ignored press, which shows that the earlier silence came from the
  // button check and not from missing the target.
  form->DXDrawMouseDown(PlatformEvent::mbLeft, 50, 150);
  EXPECT_EQ(Cues(), std::vector<std::string>{"OK"});
}

TEST_F(MainFormTest, NewScreensButtonsStartUnhighlightedUntilTheMouseMoves) {
  form->DXDrawMouseMove(50, 150);
  EXPECT_EQ(SingleButton->PatternIndex, 1);
  EXPECT_EQ(ConfigButton->PatternIndex, 0);
  form->ChengeWindowMode(smTitle, smLoadout);
  form->ChengeWindowMode(smLoadout, smTitle);
  // The last mouse position still lies on the button, yet the highlight is gone: returning to a
  // screen does not re-evaluate the hover, only a move does.
  EXPECT_EQ(SingleButton->PatternIndex, 0);
  form->DXDrawMouseMove(50, 150);
  EXPECT_EQ(SingleButton->PatternIndex, 1);
}

TEST_F(MainFormTest, EveryLoadoutVisitStartsBothPlayersOnTheFirstSword) {
  form->ChengeWindowMode(smTitle, smLoadout);
  // Spoils both players' weapons so that the second visit has something to reset.
  MineWeapon.Category = wcMagic;
  MineWeapon.Index = 2;
  EnemyPlayer.Weapon.Category = wcKnife;
  form->ChengeWindowMode(smLoadout, smTitle);
  form->ChengeWindowMode(smTitle, smLoadout);
  EXPECT_FALSE(EnemySelecting);
  for (const TWeapon* w : {&MineWeapon, &EnemyPlayer.Weapon}) {
    EXPECT_EQ(w->Category, wcSword);
    EXPECT_EQ(w->Index, 0);
    EXPECT_EQ(w->Name, "デュランダル");
  }
}

TEST_F(MainFormTest, LeavingTheBattleStopsTheTuneFreesEverySpriteAndShowsTheCursor) {
  form->ChengeWindowMode(smTitle, smLoadout);
  form->ChengeWindowMode(smLoadout, smBattle);
  EXPECT_FALSE(np.video.cursorVisible);
  // The bout is a value inside the form: both fighters with their seven
  // parts.
  ASSERT_EQ(Mine, &form->Bout.State.Fighters[0]);
  ASSERT_EQ(Enemy, &form->Bout.State.Fighters[1]);
  // Two fighters, each one body sprite plus seven parts, make 16.
  EXPECT_EQ(SpriteCount(form->Bout.State), 2 * (1 + kPartCount));
  EXPECT_EQ(np.music.log.back(), "Start");
  EXPECT_EQ(Cues().back(), "Start");
  // Set by hand so that the later check proves leaving the battle resets it.
  BoutOver = true;
  form->ChengeWindowMode(smBattle, smTitle);
  EXPECT_EQ(np.music.log.back(), "Stop");
  EXPECT_EQ(Mine, nullptr);
  EXPECT_EQ(Enemy, nullptr);
  EXPECT_TRUE(np.video.cursorVisible);
  EXPECT_FALSE(BoutOver);
  EXPECT_TRUE(Cues().empty());  // the way back is silent
}

TEST_F(MainFormTest, ClosingDuringABoutStopsTheTuneBeforeReleasingIt) {
  form->ChengeWindowMode(smTitle, smLoadout);
  form->ChengeWindowMode(smLoadout, smBattle);
  // Drops the start-up and battle entries, so the exact comparison below covers closing alone.
  np.music.log.clear();
  form->FormClose();
  EXPECT_EQ(form->ScreenMode, 0);
  EXPECT_EQ(np.music.log, (std::vector<std::string>{"Stop", "TuneRelease", "Release"}));
}

TEST_F(MainFormTest, ClosingFromTheTitleFreesItsButtonsAndALateTickOnlyClears) {
  form->FormClose();
  EXPECT_EQ(form->ScreenMode, 0);
  EXPECT_EQ(SingleButton, nullptr);
  // A non-black fill, so a tick that presented without clearing would show up in the pixels.
  form->DXDraw->BackSurface().Clear(0x123456);
  form->DXTimerTimer(0);
  // The mask ignores the top byte and compares only the 24 colour bits.
  for (uint32_t p : form->DXDraw->Presented().Pixels()) ASSERT_EQ(p & 0xFFFFFF, 0u);
}

TEST_F(MainFormTest, AFrameOnADisplayThatCannotDrawDoesNothing) {
  int presents = np.video.presentCount;
  // The key is down before either tick, so Button1 stays unset only if the first tick skips input
  // altogether, and the second tick can pick it up without another key press.
  np.p.keyboard.Set(0x2C, 0x5A, true);  // Z held
  form->DXDraw->Finalize();
  form->DXTimerTimer(0);
  EXPECT_EQ(np.video.presentCount, presents);
  EXPECT_FALSE(HasState(InputState::Button1, form->DXInput->States));  // not even polled
  form->DXDraw->Initialize();
  form->DXTimerTimer(0);
  EXPECT_EQ(np.video.presentCount, presents + 1);
  EXPECT_TRUE(HasState(InputState::Button1, form->DXInput->States));
}

TEST_F(MainFormTest, EndButtonClosesSilently) {
  Cues();
  // Another point on the button pressed at (10, 460) above. Start-up cues were discarded first, so
  // any sound found afterwards would come from this press.
  form->DXDrawMouseDown(PlatformEvent::mbLeft, 45, 465);
  EXPECT_TRUE(form->CloseRequested());
  EXPECT_TRUE(Cues().empty());
}

}  // namespace
}  // namespace varnel
