// The loadout screen: the click rules, the versus hand-over, highlighting and
// what a frame draws.
#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "screens/Battle.h"
#include "platform/TPictureCollectionItem.h"
#include "screens/LoadoutScreen.h"
#include "support/NullPlatform.h"

namespace varnel {
namespace {

using platform::PlatformEvent;

// Opens the loadout from the title's menu on a form with a null platform, presses its buttons by
// their centres, and reads the outcome from the weapon records, the cues played, the drawn texts
// and the back surface. The weapon records, limits, buttons and the flag for player 2's turn are
// globals shared by the tests, so a test enters through the fixture, which sets the limits and
// drops the menu's cue. A test that enters the loadout repeatedly goes back to the title in
// between.
struct Point {
  int x, y;
};
// Button centres.
constexpr Point kPrev{215, 176}, kNext{430, 176}, kSword{120, 40}, kMagic{320, 40}, kKnife{520, 40},
    kStart{319, 455}, kBack{45, 465}, kNowhere{600, 300};

// Text drawn through the canvas, remembered.
struct RecordingFonts : platform::NullFonts {
  struct Text {
    int x, y;
    std::string text;
    platform::FontSpec font;
    uint32_t xrgb;
  };
  std::vector<Text> drawn;
  // Keeps the call and paints nothing, so the texts are checked from the record and leave no
  // pixels on the surface.
  void DrawText(Surface&, int x, int y, const platform::FontSpec& font, uint32_t xrgb,
                const std::string& utf8) override {
    drawn.push_back({x, y, utf8, font, xrgb});
  }
};

// The fonts are declared first and so destroyed last, after the platform that points to them and
// the form that draws with them.
struct LoadoutScreenTest : ::testing::Test {
  RecordingFonts fonts;
  testing::NullPlatform np;
  std::unique_ptr<TForm1> form;

  void SetUp() override {
    // Must come before Start, so that the form is made with the recording fonts in place.
    np.p.fonts = &fonts;
    form = np.Start();
  }
  // Enters the loadout from the title's menu in the given mode.
  void Enter(uint8_t mode, int8_t swordLimit = 3, int8_t magicLimit = 2) {
    // Both limits are written on each entry, so one case's limits can't leak into the next. They
    // are set before the menu click that opens the loadout.
    WeaponLimit[1] = swordLimit;
    WeaponLimit[3] = magicLimit;
    if (mode == pmVersus)
      form->StoryButtonClick();
    else
      form->TreButtonClick();
    // A failed ASSERT leaves just this helper, and the calling test carries on.
    ASSERT_EQ(form->ScreenMode, smLoadout);
    // Drops the cues of the menu click, so a test hears just what its own clicks play.
    Cues();
  }
  // Sends a press with no release, which is enough for the buttons to act.
  void Click(Point p) { form->DXDrawMouseDown(PlatformEvent::mbLeft, p.x, p.y); }
  // Taking the cues also empties the list, so each call returns those played since the last one.
  std::vector<std::string> Cues() { return form->DXWaveList.TakePlayed(); }
};

TEST_F(LoadoutScreenTest, ArrowsWrapTheIndexByTheLimits) {
  struct Case {
    const char* what;
    // The limits are signed bytes, so a stored 200 reads as 200 - 256 = -56.
    int8_t swordLimit, magicLimit;
    bool magic;
    std::vector<Point> clicks;
    std::vector<int> indices;  // after each click
  };
  // A limit is the highest index, not a count: with 3, prev from 0 gives 3 and next from 3 gives
  // 0. The index starts from 0 in each case, although the record is a global that still holds the
  // last case's choice when the loadout opens.
  const std::vector<Case> cases = {
      {"prev on the first sword goes to the limit, next wraps",
       3,
       2,
       false,
       {kPrev, kNext, kNext},
       {3, 0, 1}},
      {"a lower sword limit", 1, 2, false, {kNext, kNext, kPrev}, {1, 0, 1}},
      {"sword limit 0 keeps index 0", 0, 2, false, {kPrev, kNext}, {0, 0}},
      {"magic by its own limit", 3, 2, true, {kPrev, kNext, kNext, kNext}, {2, 0, 1, 2}},
      {"magic limit 0 keeps index 0", 3, 0, true, {kNext, kPrev}, {0, 0}},
      // Limits the catalogue has no row for are read as its last row.
      {"sword limit beyond the rows", 7, 2, false, {kPrev, kNext}, {3, 0}},
      {"negative sword limit (200)", -56, 2, false, {kPrev, kNext}, {3, 0}},
      {"magic limit beyond the rows", 3, 100, true, {kPrev}, {2}},
      {"negative magic limit", 3, -1, true, {kNext, kNext, kNext}, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Enter(pmTraining, c.swordLimit, c.magicLimit);
    if (c.magic) Click(kMagic);
    for (size_t i = 0; i < c.clicks.size(); ++i) {
      Click(c.clicks[i]);
      EXPECT_EQ(MineWeapon.Index, c.indices[i]) << "click " << i;
      EXPECT_EQ(MineWeapon.Category, c.magic ? wcMagic : wcSword);
      EXPECT_NE(MineWeapon.Picture, nullptr);
    }
    // The one cue is that of the category button; the arrows are silent.
    EXPECT_EQ(Cues().size(), c.magic ? 1u : 0u);
    // Back to the title, from where the next case enters again.
    form->ChengeWindowMode(smLoadout, smTitle);
  }
}

TEST_F(LoadoutScreenTest, CategoryButtonsResetTheIndexOnlyOnAChange) {
  Enter(pmTraining);
  Click(kNext);
  Click(kNext);
  Click(kSword);  // the category already shown
  // Two steps on from 0. Pressing the category already shown neither resets the index nor plays a
  // cue.
  EXPECT_EQ(MineWeapon.Index, 2);
  EXPECT_EQ(MineWeapon.Name, "天叢雲剣");
  EXPECT_TRUE(Cues().empty());

  Click(kMagic);
  EXPECT_EQ(MineWeapon.Category, wcMagic);
  EXPECT_EQ(MineWeapon.Index, 0);
  EXPECT_EQ(MineWeapon.Name, "エクスカリバー");
  EXPECT_EQ(Cues(), std::vector<std::string>{"OK"});

  // The knife: the arrows move an index that nothing reads.
  Click(kKnife);
  EXPECT_EQ(Cues(), std::vector<std::string>{"OK"});
  for (Point p : {kPrev, kPrev, kNext, kPrev}) Click(p);
  // The steps are -1, -1, +1 and -1, which make -2 from 0. There is no wrapping here, and the name
  // stays the knife's.
  EXPECT_EQ(MineWeapon.Index, -2);
  EXPECT_EQ(MineWeapon.Name, "アサシンダガー");
  EXPECT_TRUE(Cues().empty());
  Click(kSword);
  // The change of category discards the -2, which would be no row among the swords.
  EXPECT_EQ(MineWeapon.Index, 0);
  EXPECT_EQ(MineWeapon.Name, "デュランダル");
  EXPECT_EQ(Cues(), std::vector<std::string>{"OK"});
}

TEST_F(LoadoutScreenTest, ClickOutsideTheButtonsChangesNothing) {
  Enter(pmVersus);
  Click(kNext);
  // A copy, since the clicks below would act on the record itself.
  TWeapon before = MineWeapon;
  Click(kNowhere);
  // The right button over Start does nothing: just the left one presses buttons.
  form->DXDrawMouseDown(PlatformEvent::mbRight, kStart.x, kStart.y);
  EXPECT_EQ(MineWeapon.Index, before.Index);
  EXPECT_EQ(MineWeapon.Name, before.Name);
  EXPECT_FALSE(EnemySelecting);
  EXPECT_EQ(form->ScreenMode, smLoadout);
  EXPECT_TRUE(Cues().empty());
}

TEST_F(LoadoutScreenTest, VersusHandsOverToPlayerTwoThenStarts) {
  Enter(pmVersus);
  Click(kMagic);
  Click(kNext);  // player 1: ガルム
  // Drops the cue of the magic button, so that the next check sees that of Start alone.
  Cues();
  Click(kStart);
  // In versus the first press of Start passes the turn and stays on the screen. Player 2 begins at
  // the first sword whatever player 1 chose.
  EXPECT_TRUE(EnemySelecting);
  EXPECT_EQ(form->ScreenMode, smLoadout);
  EXPECT_EQ(Cues(), std::vector<std::string>{"OK"});
  EXPECT_EQ(EnemyPlayer.Weapon.Name, "デュランダル");

  // Now the clicks edit player 2's record only.
  Click(kKnife);
  EXPECT_EQ(EnemyPlayer.Weapon.Name, "アサシンダガー");
  EXPECT_EQ(MineWeapon.Name, "ガルム");
  EXPECT_EQ(MineWeapon.Index, 1);
  Cues();

  Click(kStart);
  EXPECT_EQ(form->ScreenMode, smBattle);
  EXPECT_EQ(Cues(), std::vector<std::string>{"Start"});
  // The fighters exist once the battle is entered, and the checks below read through both
  // pointers.
  ASSERT_NE(Mine, nullptr);
  ASSERT_NE(Enemy, nullptr);
  // The fighters carry the chosen rows; the bout keeps the records for their names.
  EXPECT_EQ(form->Bout.Records[0].Name, "ガルム");
  EXPECT_EQ(form->Bout.Records[1].Name, "アサシンダガー");
  EXPECT_EQ(Mine->FWeapon.Category, wcMagic);
  EXPECT_EQ(Mine->FWeapon.Index, 1);
  EXPECT_EQ(Enemy->FWeapon.Category, wcKnife);
  EXPECT_EQ(Enemy->FSpecial, 2);
  // Leaving the loadout must clear the button pointers, or they would point at buttons of a screen
  // that is gone.
  EXPECT_EQ(BackButton, nullptr);
}

TEST_F(LoadoutScreenTest, TrainingStartsOnTheFirstPressWithPlayerOnesWeapon) {
  Enter(pmTraining);
  Click(kPrev);  // フリューゲル
  Click(kStart);
  // Training has no turn for player 2, so the first press goes straight to the battle and both
  // records get the same sword.
  EXPECT_FALSE(EnemySelecting);
  EXPECT_EQ(form->ScreenMode, smBattle);
  EXPECT_EQ(Cues(), std::vector<std::string>{"Start"});
  ASSERT_NE(Mine, nullptr);
  ASSERT_NE(Enemy, nullptr);
  for (int side : {0, 1}) {
    EXPECT_EQ(form->Bout.Records[side].Name, "フリューゲル");
    EXPECT_EQ(form->Bout.State.Fighters[side].FSpecial, 1);  // the second jump
  }
  for (const TPlayer* f : {Mine, Enemy}) {
    EXPECT_EQ(f->FWeapon.Category, wcSword);
    EXPECT_EQ(f->FWeapon.Index, 3);
  }
}

TEST_F(LoadoutScreenTest, BackReturnsToTheTitleFromPlayerTwosTurn) {
  Enter(pmVersus);
  Click(kStart);
  Click(kBack);
  EXPECT_EQ(form->ScreenMode, smTitle);
  Enter(pmVersus);
  // The flag was set when Back was pressed. Entering again must clear it, or the new loadout would
  // open on player 2's turn.
  EXPECT_FALSE(EnemySelecting);
}

TEST_F(LoadoutScreenTest, TheButtonUnderTheMouseIsHighlighted) {
  Enter(pmTraining);
  // Holds the addresses of the global pointers, so that each check reads the button that is there
  // at that moment.
  const std::pair<Point, TDXButton**> buttons[] = {
      {kBack, &BackButton},   {kNext, &NextButton},   {kPrev, &PrevButton},   {kSword, &SwordButton},
      {kMagic, &MagicButton}, {kKnife, &KnifeButton}, {kStart, &StartButton},
  };
  for (const auto& [at, hovered] : buttons) {
    form->DXDrawMouseMove(at.x, at.y);
    // All seven buttons are checked after each move, which proves that the one left behind goes
    // back to pattern 0.
    for (const auto& [_, b] : buttons) EXPECT_EQ((*b)->PatternIndex, b == hovered ? 1 : 0);
  }
  form->DXDrawMouseMove(kNowhere.x, kNowhere.y);
  for (const auto& [_, b] : buttons) EXPECT_EQ((*b)->PatternIndex, 0);
}

// --- Drawing --------------------------------------------------------------------

// The pixels of a rectangle of a surface.
std::vector<uint32_t> Block(const Surface& s, int x, int y, int w, int h) {
  // Row by row from the top, so two blocks of the same size compare pixel by pixel.
  std::vector<uint32_t> out;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) out.push_back(s.Pixel(i, j));
  return out;
}

TEST(LoadoutPictureTest, PictureLeftRoundsTiesToEven) {
  // The pairs fit half of the width less 154. For 641 that is 243.5, which goes up to 244, and for
  // 643 it is 244.5, which goes down to 244, where rounding halves up would give 245.
  const std::pair<int, int> cases[] = {{640, 243}, {641, 244}, {642, 244}, {643, 244},
                                       {645, 246}, {647, 246}, {649, 248}, {154, 0}};
  for (auto [width, left] : cases) EXPECT_EQ(PictureLeft(width), left) << width;
}

TEST_F(LoadoutScreenTest, FrameDrawsThePictureTextsAndStars) {
  struct Case {
    const char* what;
    uint8_t mode;
    std::vector<Point> clicks;
    int frameWidth;
    const char* name;
    int size, power;
    const char* label;  // "" for none
  };
  const Case cases[] = {
      {"first sword, training", pmTraining, {}, 0, "デュランダル", 3, 3, ""},
      {"magic weapon, player 1", pmVersus, {kMagic, kPrev}, 7, "レヴァンティン", 5, 4, "PLAYER1"},
      {"knife, player 2", pmVersus, {kStart, kKnife}, 9, "アサシンダガー", 1, 5, "PLAYER2"},
  };
  TPictureCollectionItem* fullStar = form->SystemList.Items(12);
  TPictureCollectionItem* zeroStar = form->SystemList.Items(13);
  ASSERT_EQ(fullStar->Name, "FullStar");
  ASSERT_EQ(zeroStar->Name, "ZeroStar");
  Surface full(21, 21), zero(21, 21);
  // The full star is laid over an empty one, as the expected picture of a filled place. The two
  // must differ, or the star checks below would prove nothing.
  zeroStar->Draw(zero, 0, 0, 0);
  zeroStar->Draw(full, 0, 0, 0);
  fullStar->Draw(full, 0, 0, 0);
  ASSERT_NE(full.Pixels(), zero.Pixels());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    np.video.frameWidth = c.frameWidth;
    Enter(c.mode);
    for (Point p : c.clicks) Click(p);
    // Chosen after the clicks, because Start among them passes the turn and with it the record on
    // show.
    const TWeapon& shown = EnemySelecting ? EnemyPlayer.Weapon : MineWeapon;
    ASSERT_EQ(shown.Name, c.name);
    // Drops the texts recorded so far, so that just those of the one frame drawn next are
    // compared.
    fonts.drawn.clear();
    form->DXTimerTimer(0);
    const Surface& back = form->DXDraw->BackSurface();

    // The picture, alone in the band between the arrows.
    int left = PictureLeft(640 + c.frameWidth);
    // The frame width widens the 640 and so moves the picture: 0 gives left 243, 7 gives 246 and 9
    // gives 248.
    Surface expected(640, 480);
    expected.Clear(0);
    shown.Picture->Draw(expected, left, 100, 0);
    EXPECT_EQ(Block(back, 231, 100, 184, 150), Block(expected, 231, 100, 184, 150));

    std::vector<std::pair<Point, std::string>> texts = {
        {{100, 250}, c.name}, {{100, 290}, "大きさ"}, {{100, 330}, "威力"}};
    if (*c.label) texts.push_back({{20, 400}, c.label});
    // A versus bout also shows its match rules, in a smaller font.
    const size_t rules = c.mode == pmVersus ? 2 : 0;
    // The texts are compared in drawing order, with the two of the match rules after the others.
    ASSERT_EQ(fonts.drawn.size(), texts.size() + rules);
    if (rules) {
      EXPECT_EQ(fonts.drawn[texts.size()].text, "ルール");
      EXPECT_EQ(fonts.drawn[texts.size() + 1].text, "1本勝負");
    }
    for (size_t i = 0; i < texts.size(); ++i) {
      const RecordingFonts::Text& t = fonts.drawn[i];
      EXPECT_EQ(t.text, texts[i].second);
      EXPECT_EQ(t.x, texts[i].first.x);
      EXPECT_EQ(t.y, texts[i].first.y);
      EXPECT_EQ(t.xrgb, 0xFFFFFFu);
      EXPECT_EQ(t.font.PixelSize, 27);  // 20 points at 96 dpi
      EXPECT_EQ(t.font.Name, "ＭＳ Ｐゴシック");
    }

    // A clear brush paints no box behind the texts.
    EXPECT_EQ(back.Pixel(105, 255), 0u);
    EXPECT_EQ(back.Pixel(105, 295), 0u);

    for (int i = 1; i <= 5; ++i) {
      // Star i stands at 180 + 25i, so the five run from x 205 to 305. With a size of 3, stars 1
      // to 3 are full and 4 and 5 are empty.
      int x = 180 + 25 * i;
      EXPECT_EQ(Block(back, x, 292, 21, 21), Block(i <= c.size ? full : zero, 0, 0, 21, 21))
          << "size star " << i;
      EXPECT_EQ(Block(back, x, 332, 21, 21), Block(i <= c.power ? full : zero, 0, 0, 21, 21))
          << "power star " << i;
    }
    form->ChengeWindowMode(smLoadout, smTitle);
  }
}

}  // namespace
}  // namespace varnel
