// The title's menu panel on the null backends: its layout, the image buttons'
// page switches, the game menu, and the settings page (name, full screen).
#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "app/TMenuPanel.h"
#include "support/NullPlatform.h"

namespace varnel {
namespace {

using platform::PlatformEvent;

// Drives the title's menu panel headless: each test starts a whole form on the null platform,
// feeds it synthetic mouse, key and text events, then reads back the panel, the form and what the
// platform recorded. The platform is declared before the form because members are built in order
// and destroyed in reverse, so it outlives the form that runs on it; the panel reference needs the
// form in turn. Played cues pile up until taken, so a test empties them before the action whose
// cue it checks.
struct TitlePanelTest : ::testing::Test {
  testing::NullPlatform np;
  std::unique_ptr<TForm1> form = np.Start();
  TMenuPanel& panel = *form->MenuMode;

  std::vector<std::string> Cues() { return form->DXWaveList.TakePlayed(); }
  // A left click at a surface point, through the path the frame loop uses.
  void Click(int x, int y) {
    // The controls get the press first, and only one they refuse reaches the surface's own
    // handler, which is where the image buttons are hit. The release goes to the controls alone.
    PlatformEvent e;
    e.type = PlatformEvent::Type::MouseDown, e.x = x, e.y = y;
    if (!form->ControlsHandleEvent(e)) form->DXDrawMouseDown(e.button, x, y);
    e.type = PlatformEvent::Type::MouseUp;
    form->ControlsHandleEvent(e);
  }
  void ClickControl(const widgets::TControl* c) {
    // The place is read at the moment of the click. Five pixels in from the top left corner is
    // inside even the smallest control, and in the name box it falls before the text.
    Rect r = c->ScreenRect();
    Click(r.left + 5, r.top + 5);
  }
  void Type(const std::string& text) {
    PlatformEvent e;
    e.type = PlatformEvent::Type::Text, e.text = text;
    form->ControlsHandleEvent(e);
  }
  void Key(const std::string& name) {
    PlatformEvent e;
    e.type = PlatformEvent::Type::KeyDown, e.keyName = name;
    form->ControlsHandleEvent(e);
  }
  // The image buttons on the left of the title.
  void Single() { Click(50, 150); }
  void ConfigImage() { Click(150, 360); }
  // The page switch plays OK. Taking that cue here leaves a later check with only the cues of the
  // test's own steps.
  void OpenSettings() {
    ConfigImage();
    Cues();
  }
  // Starting the form may already have initialized the display, so tests compare this count with
  // an earlier reading rather than with a fixed number.
  int Initializes() const { return np.video.initializeCount; }
};

// Rectangles are in screen coordinates, so they include the panel's own left edge at 367. The
// settings page's controls are measured while the game menu is the active page: a hidden control
// still has its place.
TEST_F(TitlePanelTest, ControlsStandWhereTheFormPutsThem) {
  struct Case {
    const widgets::TControl* control;
    Rect screen;
    std::string caption, face;
    int pixels;
    bool bold;
  } cases[] = {
      {&panel, {367, 0, 640, 480}, "", "ＭＳ Ｐゴシック", 12, false},
      {panel.Label4, {367, 0, 522, 24}, "ゲームメニュー", "HGP明朝B", 24, true},
      {panel.StoryButton, {415, 112, 584, 161}, "マルチプレイ", "ＭＳ Ｐ明朝", 19, true},
      {panel.TreButton, {423, 288, 592, 337}, "トレーニング", "ＭＳ Ｐ明朝", 19, true},
      {panel.CpuButton, {419, 200, 588, 249}, "CPU対戦", "ＭＳ Ｐ明朝", 19, true},
      {panel.Label5, {367, 0, 417, 24}, "設定", "HGP明朝B", 24, true},
      {panel.NameLabel, {423, 80, 510, 96}, "プレイヤー名", "ＭＳ Ｐ明朝", 16, false},
      {panel.NameEdit, {423, 104, 584, 128}, "", "ＭＳ Ｐ明朝", 16, false},
      {panel.FullScreen, {423, 240, 560, 265}, "全画面表示", "ＭＳ Ｐ明朝", 16, false},
      {panel.SaveButton, {423, 376, 584, 409}, "設定を保存", "ＭＳ Ｐ明朝", 24, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.control->ScreenRect(), c.screen);
    EXPECT_EQ(c.control->Caption, c.caption);
    EXPECT_EQ(c.control->Font.Name, c.face);
    EXPECT_EQ(c.control->Font.Size, c.pixels);
    EXPECT_EQ(c.control->Font.Bold, c.bold);
  }
  EXPECT_EQ(panel.NameEdit->Color, (Color{0, 0, 0}));
  EXPECT_EQ(panel.NameEdit->Font.Color, (Color{255, 255, 255}));
  EXPECT_EQ(panel.NameEdit->Text(), "");
  EXPECT_FALSE(panel.FullScreen->Checked);
  EXPECT_EQ(panel.Pages(0), panel.OffLine);
  EXPECT_EQ(panel.Pages(1), panel.Config);
  EXPECT_EQ(panel.ActivePageIndex(), 0);
  EXPECT_FALSE(form->IsFullScreen);
}

TEST_F(TitlePanelTest, ThePanelShowsOnlyOnTheTitleAndTakesTheMouseThere) {
  PlatformEvent move;
  move.type = PlatformEvent::Type::MouseMove, move.x = 500, move.y = 200;
  EXPECT_TRUE(panel.Showing());
  EXPECT_TRUE(form->ControlsHandleEvent(move));
  move.x = 300;  // over the surface
  EXPECT_FALSE(form->ControlsHandleEvent(move));
  ClickControl(panel.TreButton);
  EXPECT_EQ(form->ScreenMode, smLoadout);
  EXPECT_FALSE(panel.Showing());
  move.x = 500;
  EXPECT_FALSE(form->ControlsHandleEvent(move));
  // Drawn over the frame on the title only.
  form->DXTimerTimer(0);
  // The point (400, 200) lies on the panel but left of the buttons, the nearest of which starts at
  // 419, so it shows the bare face colour. The mask drops the unused top byte.
  EXPECT_NE(form->DXDraw->Presented().Pixel(400, 200) & 0xFFFFFF, widgets::kFace.ToXrgb());
  form->ChengeWindowMode(smLoadout, smTitle);
  form->DXTimerTimer(0);
  EXPECT_EQ(form->DXDraw->Presented().Pixel(400, 200) & 0xFFFFFF, widgets::kFace.ToXrgb());
}

TEST_F(TitlePanelTest, GameMenuButtonsSetThePlayModePlayOkAndGoToTheLoadout) {
  struct Case {
    widgets::TButton* TMenuPanel::*button;
    uint8_t mode;
    bool cpu;
  } cases[] = {{&TMenuPanel::CpuButton, pmVersus, true},
               {&TMenuPanel::StoryButton, pmVersus, false},
               {&TMenuPanel::TreButton, pmTraining, false}};
  // Two of the buttons set the same play mode, and only CpuBout tells them apart. Each round
  // returns to the title, since the buttons can be clicked only there.
  for (const Case& c : cases) {
    Cues();
    ClickControl(panel.*c.button);
    EXPECT_EQ(PlayMode, c.mode);
    EXPECT_EQ(form->CpuBout, c.cpu);
    EXPECT_EQ(form->ScreenMode, smLoadout);
    EXPECT_EQ(Cues(), std::vector<std::string>{"OK"});
    form->ChengeWindowMode(smLoadout, smTitle);
    EXPECT_EQ(panel.ActivePageIndex(), 0);
  }
}

TEST_F(TitlePanelTest, ImageButtonsChoosePagesWithTheOkCue) {
  ConfigImage();
  EXPECT_EQ(Cues(), std::vector<std::string>{"OK"});
  EXPECT_EQ(panel.ActivePageIndex(), 1);
  EXPECT_TRUE(panel.NameEdit->Showing());
  EXPECT_FALSE(panel.TreButton->Showing());
  Single();
  EXPECT_EQ(Cues(), std::vector<std::string>{"OK"});
  EXPECT_EQ(panel.ActivePageIndex(), 0);
}

TEST_F(TitlePanelTest, SingleButtonOnTheActiveMenuOnlyPlaysTheCue) {
  int shows = 0;
  // Hooked up after the form has started, so the count holds only shows caused by the click below.
  panel.OffLine->OnShow = [&] { ++shows; };
  int inits = Initializes();
  Single();
  EXPECT_EQ(Cues(), std::vector<std::string>{"OK"});
  EXPECT_EQ(panel.ActivePageIndex(), 0);
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(form->ScreenMode, smTitle);
  EXPECT_EQ(Initializes(), inits);
}

TEST_F(TitlePanelTest, TheSettingsPageShowsThePlayerNameEachTimeItIsShown) {
  form->PlayerName = "剣士";
  OpenSettings();
  EXPECT_EQ(panel.NameEdit->Text(), "剣士");
  // Changed while the settings page is up. The box takes the new name only because the page is
  // left and shown again.
  form->PlayerName = "別の名";
  Single();
  OpenSettings();
  EXPECT_EQ(panel.NameEdit->Text(), "別の名");
}

TEST_F(TitlePanelTest, ConfigButtonOnTheActiveSettingsPageKeepsUnsavedTextButRecordsTheBox) {
  form->PlayerName = "saved";
  OpenSettings();
  ClickControl(panel.NameEdit);  // the caret lands before the first character
  Key("End");
  Type("名前");
  ClickControl(panel.FullScreen);
  ASSERT_TRUE(panel.FullScreen->Checked);
  // Ticking the box records nothing by itself; the click on the settings image button below does.
  EXPECT_FALSE(form->IsFullScreen);
  ConfigImage();
  EXPECT_EQ(Cues(), std::vector<std::string>{"OK"});
  EXPECT_EQ(panel.NameEdit->Text(), "saved名前");
  EXPECT_TRUE(form->IsFullScreen);
}

// The text grows to ヴァルネルの剣士, Backspace takes the whole of 士 and not one byte of it, and Home puts
// 若き in front, giving 若きヴァルネルの剣.
TEST_F(TitlePanelTest, AJapaneseNameTypedThroughTextEventsIsApplied) {
  OpenSettings();
  ClickControl(panel.NameEdit);
  EXPECT_TRUE(np.events.textInput);  // the input method may compose
  Type("ヴァルネル");
  Type("の剣士");
  Key("Backspace");
  Key("Home");
  Type("若き");
  int inits = Initializes();
  ClickControl(panel.SaveButton);
  EXPECT_FALSE(np.events.textInput);
  EXPECT_EQ(form->PlayerName, "若きヴァルネルの剣");
  EXPECT_EQ(Cues(), std::vector<std::string>{"OK"});
  EXPECT_EQ(Initializes(), inits);  // box unchanged: the display is left alone
  EXPECT_EQ(np.video.finalizeCount, 0);
}

// The default name goes to the form only. The box stays empty until the page is next shown, and a
// click on the image button of the page already up does not count as showing it.
TEST_F(TitlePanelTest, AnEmptyNameBecomesTheNamelessSwordsmanWithoutTouchingTheBox) {
  OpenSettings();
  ClickControl(panel.SaveButton);
  EXPECT_EQ(form->PlayerName, "無名の剣士");
  EXPECT_EQ(panel.NameEdit->Text(), "");
  ConfigImage();  // already showing: the box stays as it is
  EXPECT_EQ(panel.NameEdit->Text(), "");
  Single();
  ConfigImage();
  EXPECT_EQ(panel.NameEdit->Text(), "無名の剣士");
}

TEST_F(TitlePanelTest, TickAndApplyGoesFullScreenAndUntickReturnsToTheWindowsFormerPlace) {
  OpenSettings();
  ClickControl(panel.FullScreen);
  int inits = Initializes();
  ClickControl(panel.SaveButton);
  EXPECT_EQ(Cues(), std::vector<std::string>{"OK"});
  // One switch is one finalize followed by one initialize.
  EXPECT_EQ(Initializes(), inits + 1);
  EXPECT_EQ(np.video.finalizeCount, 1);
  EXPECT_TRUE(np.video.fullScreen);
  EXPECT_TRUE(form->DXDraw->Options & doFullScreen);
  EXPECT_TRUE(form->IsFullScreen);
  EXPECT_TRUE(form->DXDraw->CanDraw());
  // The system reports another place while in full screen.
  np.video.placement = platform::WindowPlacement{0, 0, true};
  ClickControl(panel.FullScreen);
  ClickControl(panel.SaveButton);
  EXPECT_EQ(Initializes(), inits + 2);
  EXPECT_FALSE(np.video.fullScreen);
  EXPECT_FALSE(form->DXDraw->Options & doFullScreen);
  EXPECT_FALSE(form->IsFullScreen);
  // Back at the place held before the switch, not the 0, 0 reported during full screen.
  EXPECT_EQ(np.video.placement.X, 197);
  EXPECT_EQ(np.video.placement.Y, 174);
  // The other options are untouched by the round trip.
  EXPECT_EQ(form->DXDraw->Options, uint32_t{doAllowReboot | doWaitVBlank | doAllowPalette256 | doStretch |
                                            doCenter | doFlip | doSelectDriver});
}

// Applying compares the box with IsFullScreen, not with the display. Coming back to the page has
// already set IsFullScreen from the tick, so the two agree and the display stays windowed although
// IsFullScreen is true.
TEST_F(TitlePanelTest, TickLeaveAndComeBackRecordsTheBoxSoApplyingDoesNotSwitch) {
  OpenSettings();
  ClickControl(panel.FullScreen);
  Single();
  ConfigImage();
  EXPECT_TRUE(form->IsFullScreen);
  EXPECT_TRUE(panel.FullScreen->Checked);  // the box keeps its tick across pages
  int inits = Initializes();
  ClickControl(panel.SaveButton);
  EXPECT_EQ(Initializes(), inits);
  EXPECT_FALSE(np.video.fullScreen);
  EXPECT_FALSE(form->DXDraw->Options & doFullScreen);
}

// Samples the panel's area on a grid of 37 rows by 39 columns. Each pixel must equal some palette
// entry exactly, which fails if the panel is drawn after the frame has been mapped to the palette.
TEST_F(TitlePanelTest, FullScreenFramesAreMappedToThePaletteWithThePanelOnThem) {
  OpenSettings();
  ClickControl(panel.FullScreen);
  ClickControl(panel.SaveButton);
  form->DXTimerTimer(0);
  const Palette& pal = form->DXDraw->ColorTable;
  for (int y = 0; y < 480; y += 13)
    for (int x = 367; x < 640; x += 7) {
      uint32_t p = form->DXDraw->Presented().Pixel(x, y) & 0xFFFFFF;
      bool inPalette = false;
      for (const Color& c : pal) inPalette |= c.ToXrgb() == p;
      ASSERT_TRUE(inPalette) << x << "," << y;
    }
}

}  // namespace
}  // namespace varnel
