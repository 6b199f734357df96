// The battle step: Escape before anything moves, the status display's bars
// and lines, and the result with Space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TraceWriter.h"
#include "support/BattleFixture.h"
#include "support/RunGame.h"
#include "text/GameText.h"

namespace varnel {
namespace {

using namespace testing;

// Fonts that remember every line drawn, with where and how.
struct RecordingFonts : platform::NullFonts {
  struct Line {
    int x, y;
    platform::FontSpec font;
    uint32_t xrgb;
    std::string text;
  };
  std::vector<Line> lines;
  void DrawText(Surface& /*dest*/, int x, int y, const platform::FontSpec& font, uint32_t xrgb,
                const std::string& utf8) override {
    lines.push_back({x, y, font, xrgb, utf8});
  }
};

struct BattleStepTest : BattleFixture {
  RecordingFonts fonts;
  BattleStepTest() { np.p.fonts = &fonts; }
  const Surface& Back() { return form->DXDraw->BackSurface(); }
};

TEST(StatusTextTest, BarsAreAQuarterOfTheHitPointsTiesToEven) {
  struct Case {
    int hp, width;
  };
  const Case cases[] = {{1000, 250}, {2, 0}, {6, 2}, {10, 2}, {14, 4}, {999, 250}, {0, 0}, {-6, -2}};
  for (const Case& c : cases) EXPECT_EQ(BarWidth(c.hp), c.width) << c.hp;
}

TEST_F(BattleStepTest, StatusShowsBothBarsAndTheRecordsRatings) {
  StartBout(MakeWeapon("デュランダル", wcSword, 3, 3), MakeWeapon("ガルム", wcMagic, 2, 3));
  Tick();
  Mine->FHitPoints = 402;   // 100.5 → 100
  Enemy->FHitPoints = 406;  // 101.5 → 102
  fonts.lines.clear();
  Tick();
  EXPECT_EQ(StatusText(form->Bout.Records[0]), "デュランダルP:3S:3");
  const uint32_t blue = 0x0000FF, red = 0xFF0000;
  EXPECT_EQ(Back().Pixel(0, 0), blue);
  EXPECT_EQ(Back().Pixel(99, 29), blue);
  EXPECT_NE(Back().Pixel(100, 10), blue);
  EXPECT_NE(Back().Pixel(50, 30), blue);
  EXPECT_EQ(Back().Pixel(639, 0), red);
  EXPECT_EQ(Back().Pixel(640 - 102, 29), red);
  EXPECT_NE(Back().Pixel(640 - 103, 10), red);

  ASSERT_EQ(fonts.lines.size(), 2u);
  const auto& p2 = fonts.lines[0];
  const auto& p1 = fonts.lines[1];
  EXPECT_EQ(p2.text, "ガルムP:2S:3");
  EXPECT_EQ(p1.text, "デュランダルP:3S:3");
  EXPECT_EQ(p1.x, 0);
  EXPECT_EQ(p1.y, 35);
  EXPECT_EQ(p2.y, 35);
  // Right-aligned by its own width: 9 characters at 16 px, half as wide.
  EXPECT_EQ(p2.font.PixelSize, 16);
  EXPECT_EQ(p2.x, 640 - 9 * 8);
  EXPECT_TRUE(p2.font.Bold);
  EXPECT_EQ(p1.xrgb, 0u);
}

TEST_F(BattleStepTest, TrainingShowsPlayerOnesWeaponOnBothLines) {
  StartBout(MakeWeapon("ガルム", wcMagic, 2, 3), MakeWeapon("天叢雲剣", wcSword, 2, 2), false, pmTraining);
  Tick();
  // The status's two lines, then the training screen's line naming F12.
  ASSERT_EQ(fonts.lines.size(), 3u);
  EXPECT_EQ(fonts.lines[0].text, "ガルムP:2S:3");
  EXPECT_EQ(fonts.lines[1].text, "ガルムP:2S:3");
  EXPECT_EQ(fonts.lines[2].text, Text(TextKey::TrainingToolsHint));
}

TEST_F(BattleStepTest, EscapeLeavesBeforeAnySpriteMoves) {
  StartBout();
  Tick();
  ASSERT_EQ(State().Tick, 1u);
  const BattleState before = State();
  Key(kVkEscape, true);
  Key(kVkRight, true);
  fonts.lines.clear();
  Tick();
  // The bout was not stepped: its state is bit for bit the one before.
  EXPECT_EQ(State().Tick, 1u);
  EXPECT_EQ(State().Fighters[0].X, 100);
  EXPECT_EQ(Hash(State()), Hash(before));
  EXPECT_EQ(form->ScreenMode, smTitle);
  EXPECT_EQ(Mine, nullptr);
  EXPECT_EQ(Enemy, nullptr);
  EXPECT_EQ(JsonField(TraceLine(1, *form), "sprites"), "0");
  // No status line is drawn (the title's panel, shown again, draws its own texts).
  for (const auto& line : fonts.lines) EXPECT_EQ(line.text.find("P:"), std::string::npos) << line.text;
}

struct ResultCase {
  bool mineFallen, enemyFallen;
  int item, x, y;
};

TEST_F(BattleStepTest, ResultPictureFollowsTheFallenFlagsEveryFrame) {
  const ResultCase cases[] = {
      {false, true, 17, 163, 200}, {true, false, 16, 163, 200}, {true, true, 18, 256, 200}};
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.item);
    StartBout();
    Tick();
    Mine->FFallen = c.mineFallen;
    Enemy->FFallen = c.enemyFallen;
    Tick();
    EXPECT_TRUE(BoutOver);
    // Both fighters take their fallen step before the drawing.
    Surface want(640, 480);
    want.Clear(0);
    form->SystemList.Items(14)->Draw(want, 0, 0, 0);
    form->SystemList.Items(c.item)->Draw(want, c.x, c.y, 0);
    EXPECT_TRUE(Back().Pixels() == want.Pixels());
    EXPECT_EQ(form->ScreenMode, smBattle);
    CloseForm();
  }
}

TEST_F(BattleStepTest, AWinnerFelledLaterTurnsTheResultIntoADraw) {
  StartBout();
  Enemy->FFallen = true;
  Tick();
  ASSERT_TRUE(BoutOver);
  Mine->FFallen = true;
  Tick();
  Surface want(640, 480);
  want.Clear(0);
  form->SystemList.Items(14)->Draw(want, 0, 0, 0);
  form->SystemList.Items(18)->Draw(want, 256, 200, 0);
  EXPECT_TRUE(Back().Pixels() == want.Pixels());
}

TEST_F(BattleStepTest, SpaceReturnsOnlyFromTheResultAndEscapeFromBoth) {
  StartBout();
  Key(kVkSpace, true);
  Tick(3);
  EXPECT_EQ(form->ScreenMode, smBattle);
  Enemy->FFallen = true;
  Tick();  // the fall and Space in the same frame: back to the title at once
  EXPECT_EQ(form->ScreenMode, smTitle);
  EXPECT_FALSE(BoutOver);
  Key(kVkSpace, false);
  CloseForm();

  StartBout();
  Enemy->FFallen = true;
  Tick();
  ASSERT_TRUE(BoutOver);
  Key(kVkEscape, true);
  Tick();
  EXPECT_EQ(form->ScreenMode, smTitle);
}

TEST_F(BattleStepTest, SpritesKeepMovingAfterTheBoutIsOver) {
  StartBout(3, 3, true);
  Enemy->FFallen = true;
  Tick();
  ASSERT_TRUE(BoutOver);
  Key(kVkRight, true);
  Tick(2);
  EXPECT_DOUBLE_EQ(Mine->X, 100 + 2 * 0.2 * 8);
  // The result draws no status, only its keys.
  fonts.lines.clear();
  Tick();
  ASSERT_EQ(fonts.lines.size(), 1u);
  EXPECT_EQ(fonts.lines[0].text, Text(TextKey::ResultKeys));
}

}  // namespace
}  // namespace varnel
