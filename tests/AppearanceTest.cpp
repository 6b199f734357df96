// The game in English and with player 2's own colours, through the null
// platform with the real fonts: the title's panel, the loadout, the bout and
// the result. Every text drawn comes from the language's table, player 2's
// pictures change and player 1's do not, and going back to Japanese with the
// default colours draws exactly what a game that never changed draws.
// With VARNEL_SHOT_DIR set, the frames are also written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/Appearance.h"
#include "app/MainForm.h"
#include "app/Player2Colours.h"
#include "game/Battle.h"
#include "platform/PngWriter.h"
#include "platform/sdl/SdlFonts.h"
#include "support/BattleFixture.h"
#include "support/NullPlatform.h"
#include "text/GameText.h"

namespace varnel {
namespace {

// The real fonts, noting every text drawn.
struct NotingFonts : platform::FontBackend {
  sdl::SdlFonts real;
  std::vector<std::string> drawn;
  int TextWidth(const platform::FontSpec& f, const std::string& s) override { return real.TextWidth(f, s); }
  int TextHeight(const platform::FontSpec& f) override { return real.TextHeight(f); }
  void DrawText(Surface& dest, int x, int y, const platform::FontSpec& f, uint32_t xrgb,
                const std::string& s) override {
    drawn.push_back(s);
    real.DrawText(dest, x, y, f, xrgb, s);
  }
};

bool HasJapanese(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0xE3 && c <= 0xEF) return true;  // the lead bytes of kana and kanji in UTF-8
  return false;
}

// The screens one after the other, each frame kept with the texts drawn in it.
struct Screens {
  std::vector<std::string> names;
  std::vector<PixelVector> frames;
  std::vector<std::vector<std::string>> texts;
};

Screens Play(const Appearance& appearance, bool switchBackFirst = false) {
  SetAppearance(switchBackFirst ? Appearance{Language::English, true} : appearance);
  testing::NullPlatform np;
  NotingFonts fonts;
  np.p.fonts = &fonts;
  auto form = np.Start();
  if (switchBackFirst) form->ApplyAppearance(appearance);
  Screens out;
  auto shot = [&](const std::string& name, int ticks = 1) {
    fonts.drawn.clear();
    for (int i = 0; i < ticks; ++i) form->DXTimerTimer(0);
    const Surface& frame = form->DXDraw->Presented();
    out.names.push_back(name);
    out.frames.emplace_back(frame.Pixels().begin(), frame.Pixels().end());
    out.texts.push_back(fonts.drawn);
    if (const char* dir = std::getenv("VARNEL_SHOT_DIR"))
      WritePng(std::string(dir) + "/" + (appearance.language == Language::English ? "en-" : "ja-") +
                   (appearance.player2Colours ? "p2-" : "") + name + ".png",
               frame.Width(), frame.Height(), frame.Pixels());
  };
  shot("menu");
  form->ConfigButtonClick();
  shot("settings");
  PlayMode = pmVersus;
  form->ChengeWindowMode(smTitle, smLoadout);
  shot("loadout");
  testing::EnterVersusMagicAgainstSword(*form, 0, 3);
  shot("bout", 20);
  Enemy->FFallen = true;
  shot("result", 2);
  form->FormClose();
  SetAppearance(Appearance{});
  return out;
}

TEST(Appearance, EveryKeyHasATextInBothLanguagesAndEnglishHasNoJapanese) {
  for (int k = 0; k < kTextKeyCount; ++k) {
    SCOPED_TRACE(k);
    const auto key = static_cast<TextKey>(k);
    EXPECT_FALSE(Text(key, Language::Japanese).empty());
    EXPECT_FALSE(Text(key, Language::English).empty());
    EXPECT_FALSE(HasJapanese(Text(key, Language::English))) << Text(key, Language::English);
  }
  EXPECT_EQ(CurrentLanguage(), Language::Japanese);
  EXPECT_EQ(Text(TextKey::MenuVersus), "マルチプレイ");
}

TEST(Appearance, EnglishDrawsEveryScreensTextsFromItsTable) {
  const Screens en = Play({Language::English, false});
  const Screens ja = Play({});
  struct Expect {
    const char* screen;
    std::vector<std::string> english, japanese;
  } expected[] = {
      {"menu", {"Game menu", "Two players", "Training"}, {"ゲームメニュー", "マルチプレイ", "トレーニング"}},
      {"settings",
       {"Settings", "Player name", "Full screen", "Apply"},
       {"設定", "プレイヤー名", "全画面表示", "設定を保存"}},
      {"loadout", {"Durandal", "Size", "Power", "PLAYER1"}, {"デュランダル", "大きさ", "威力", "PLAYER1"}},
      {"bout", {"Excalibur P:3 S:4", "Flügel P:2 S:3"}, {"エクスカリバーP:3S:4", "フリューゲルP:2S:3"}},
  };
  for (size_t i = 0; i < en.names.size(); ++i) {
    SCOPED_TRACE(en.names[i]);
    std::set<std::string> english(en.texts[i].begin(), en.texts[i].end());
    std::set<std::string> japanese(ja.texts[i].begin(), ja.texts[i].end());
    for (const std::string& t : english) EXPECT_FALSE(HasJapanese(t)) << t;
    EXPECT_EQ(english.size(), japanese.size());
    for (const Expect& e : expected) {
      if (en.names[i] != e.screen) continue;
      for (const std::string& t : e.english) EXPECT_TRUE(english.count(t)) << t;
      for (const std::string& t : e.japanese) EXPECT_TRUE(japanese.count(t)) << t;
    }
  }
  // The result draws pictures only: the same in both.
  EXPECT_EQ(en.frames.back(), ja.frames.back());
}

TEST(Appearance, Player2ColoursChangePlayer2sPicturesOnly) {
  const Screens plain = Play({});
  const Screens coloured = Play({Language::Japanese, true});
  for (size_t i = 0; i < plain.names.size(); ++i) {
    SCOPED_TRACE(plain.names[i]);
    const PixelVector& a = plain.frames[i];
    const PixelVector& b = coloured.frames[i];
    int changed = 0, left = 640, right = 0, top = 480, bottom = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (a[y * 640 + x] != b[y * 640 + x]) {
          ++changed;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    // The settings page names the choice in its row's button, and nothing else changes there.
    if (plain.names[i] == "settings") {
      EXPECT_GT(changed, 0);
      EXPECT_GE(left, 367 + 158);
      EXPECT_LT(right, 367 + 252);
      EXPECT_GE(top, 320);
      EXPECT_LT(bottom, 320 + 22);
      continue;
    }
    // The result shows the stage and its picture only.
    const bool fighters = plain.names[i] == "bout";
    if (!fighters) {
      EXPECT_EQ(changed, 0);
      continue;
    }
    // Player 2 stands at the right, player 1 at the left.
    EXPECT_GT(changed, 300);
    EXPECT_GE(left, 400);
    EXPECT_EQ(plain.texts[i], coloured.texts[i]);
  }
}

TEST(Appearance, Player2PaletteSwapsTheClothesBluesAndRedsAndKeepsTheRest) {
  const Color transparent{255, 255, 56};
  Palette p{};
  p[0] = Color{0x34, 0x5e, 0xb7};  // tunic blue
  p[1] = Color{0xb7, 0x2c, 0x33};  // headband red
  p[2] = Color{0x9b, 0xa7, 0xbc};  // steel grey
  p[3] = Color{0xdb, 0xa9, 0x86};  // skin
  p[4] = Color{0xbf, 0x8d, 0x1e};  // gold
  p[5] = transparent;
  const Palette q = Player2Palette(p, transparent);
  auto hue = [](Color c) { return c.r > c.b ? "red" : c.b > c.r ? "blue" : "grey"; };
  EXPECT_STREQ(hue(q[0]), "red");
  EXPECT_STREQ(hue(q[1]), "blue");
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(q[i], p[i]) << i;
  // Lightness stays: the brightest byte stays close.
  EXPECT_NEAR(std::max({q[0].r, q[0].g, q[0].b}), 0xb7, 2);
}

TEST(Appearance, BackToJapaneseAndDefaultColoursDrawsAsAGameThatNeverChanged) {
  const Screens never = Play({});
  const Screens back = Play({}, true);
  ASSERT_EQ(never.frames.size(), back.frames.size());
  for (size_t i = 0; i < never.frames.size(); ++i) {
    SCOPED_TRACE(never.names[i]);
    EXPECT_TRUE(never.frames[i] == back.frames[i]);
    EXPECT_EQ(never.texts[i], back.texts[i]);
  }
}

}  // namespace
}  // namespace varnel
