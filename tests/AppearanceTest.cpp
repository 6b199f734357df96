// The game in English and with player 2's own colours, through the null
// platform with the real fonts: the title's panel (its menu, settings,
// controls and replays pages), the loadout (also against the CPU), the bout,
// the pause, the training tools, a watched replay and the result. Every text
// drawn comes from the language's table, player 2's pictures change and
// player 1's do not, and going back to Japanese with the default colours
// draws exactly what a game that never changed draws.
// With VARNEL_SHOT_DIR set, the frames are also written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/Appearance.h"
#include "screens/BoutSupervisor.h"
#include "app/MainForm.h"
#include "app/Player2Colours.h"
#include "app/TMenuPanel.h"
#include "screens/Battle.h"
#include "platform/PngWriter.h"
#include "platform/sdl/SdlFonts.h"
#include "screens/WeaponCatalogue.h"
#include "support/BattleFixture.h"
#include "support/NullPlatform.h"
#include "support/OnePad.h"
#include "support/RunGame.h"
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

// Ticks the form and keeps the frame it presents and the texts drawn for it.
struct Recorder {
  TForm1& form;
  NotingFonts& fonts;
  const Appearance& appearance;
  Screens out;
  void operator()(const std::string& name, int ticks = 1) {
    fonts.drawn.clear();
    for (int i = 0; i < ticks; ++i) form.DXTimerTimer(0);
    const Surface& frame = form.DXDraw->Presented();
    out.names.push_back(name);
    out.frames.emplace_back(frame.Pixels().begin(), frame.Pixels().end());
    out.texts.push_back(fonts.drawn);
    if (const char* dir = std::getenv("VARNEL_SHOT_DIR"))
      WritePng(std::string(dir) + "/" + (appearance.language == Language::English ? "en-" : "ja-") +
                   (appearance.player2Colours ? "p2-" : "") + name + ".png",
               frame.Width(), frame.Height(), frame.Pixels());
  }
};

Screens Play(const Appearance& appearance, bool switchBackFirst = false) {
  SetAppearance(switchBackFirst ? Appearance{Language::English, true} : appearance);
  testing::NullPlatform np;
  NotingFonts fonts;
  np.p.fonts = &fonts;
  auto form = np.Start();
  if (switchBackFirst) form->ApplyAppearance(appearance);
  Recorder shot{*form, fonts, appearance, {}};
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
  SetLanguage(Language::Japanese);
  return shot.out;
}

// The rest of the screens with texts: the controls page's messages and
// devices, the replays page empty and with a bout, the training tools, a
// watched replay, the loadout and a bout against the CPU, the pause a pulled
// pad makes. Replays go to a folder of their own.
Screens PlayTheRest(const Appearance& appearance) {
  const std::filesystem::path home = testing::TempDir("appearance-replays");
  const std::string savedHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  SetAppearance(appearance);
  testing::NullPlatform np;
  NotingFonts fonts;
  testing::OnePad pad;
  np.p.fonts = &fonts;
  np.p.controllers = &pad;
  auto form = np.Start();
  form->CpuSeedOverride = 7;
  TMenuPanel& panel = *form->MenuMode;
  Recorder shot{*form, fonts, appearance, {}};
  auto press = [&](int vk) {
    platform::PlatformEvent e;
    e.type = platform::PlatformEvent::Type::KeyDown, e.vk = vk;
    form->FormKeyDown(e);
  };
  // Held for one tick, as the training tools read them.
  auto tap = [&](int dik, int vk) {
    np.p.keyboard.Set(dik, vk, true);
    form->DXTimerTimer(0);
    np.p.keyboard.Set(dik, vk, false);
    form->DXTimerTimer(0);
  };
  auto leave = [&] { form->ChengeWindowMode(smBattle, smTitle); };

  form->ConfigButtonClick();
  panel.ControlsButton->Click();
  panel.BindButton[0][5]->Click();
  shot("controls-waiting");
  press(0x20);
  shot("controls-refused");
  panel.BindButton[0][5]->Click();
  press(0x70);
  shot("controls-tool-key");
  panel.DeviceButton[1]->Click();  // the first pad, then the pad by its name
  shot("controls-pad-by-name");
  panel.ApplyButton->Click();
  shot("controls-applied");
  panel.DeviceButton[1]->Click();
  shot("controls-none");
  panel.ControlsBackButton->Click();

  form->ReplaysButtonClick();
  shot("replays-empty");
  form->TreButtonClick();
  form->DXDrawMouseDown(platform::PlatformEvent::mbLeft, 319, 455);                           // Start
  for (int dik : {0x58, 0x3C, 0x3D, 0x3B}) tap(dik, dik == 0x58 ? 0x7B : 0x70 + dik - 0x3B);  // F12 F2 F3 F1
  np.p.keyboard.Set(0x2C, 'Z', true);  // an attack, for the frame data
  shot("training", 12);
  np.p.keyboard.Set(0x2C, 'Z', false);
  shot("training-attack", 30);
  tap(0x44, 0x79);  // F10: the dummy stands
  tap(0x3E, 0x73);  // F4: paused
  shot("training-paused");
  tap(0x3E, 0x73);
  tap(0x44, 0x79);  // F10: the CPU
  shot("training-cpu");
  tap(0x43, 0x78);  // F9: recording
  shot("training-recording");
  leave();
  form->ReplaysButtonClick();
  shot("replays");
  form->WatchButtonClick();
  shot("watch", 10);
  leave();

  form->CpuButtonClick();
  shot("cpu-loadout");
  form->DXDrawMouseDown(platform::PlatformEvent::mbLeft, 319, 455);
  shot("cpu-turn");
  form->DXDrawMouseDown(platform::PlatformEvent::mbLeft, 530, 455);  // the CPU's weapon at random
  shot("cpu-bout", 10);
  leave();

  // Player 2 is on the pad by its name since the controls page's Apply.
  form->StoryButtonClick();
  form->DXDrawMouseDown(platform::PlatformEvent::mbLeft, 319, 455);
  form->DXDrawMouseDown(platform::PlatformEvent::mbLeft, 319, 455);
  shot("versus", 10);
  pad.attached = false;
  shot("pause", 2);
  EXPECT_TRUE(form->Supervisor->Paused());
  pad.attached = true;
  form->DXTimerTimer(0);
  form->FormClose();
  SetAppearance(Appearance{});
  SetLanguage(Language::Japanese);
  setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
  return shot.out;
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
  // Values fill their places in each language's order; a value is not read
  // again, and a place without a value stays as it is.
  EXPECT_EQ(TextWith(TextKey::ReplayRow, {"a", "b", "c", "d", "e", "f"}), "a b c対d e f");
  EXPECT_EQ(TextWith(TextKey::QuotedKey, {"%1"}), "「%1」");
  EXPECT_EQ(TextWith(TextKey::TrainingDummyPlayback, {"3"}), "ダミー: 再生 3/%2");
  SetLanguage(Language::English);
  EXPECT_EQ(TextWith(TextKey::WatchDiffers, {"1.0", "why"}), " at 1.0 s it differs from the recording (why)");
  SetLanguage(Language::Japanese);
}

TEST(Appearance, TheStatusLineNamesEachWeaponInTheLanguageShown) {
  struct Case {
    uint8_t category;
    int8_t index;
    const char *english, *japanese;
  } cases[] = {
      {wcSword, 0, "Durandal P:3 S:3", "デュランダルP:3S:3"},
      {wcSword, 1, "Zweihänder P:4 S:4", "ツヴァイハンダーP:4S:4"},
      {wcSword, 2, "Ame-no-Murakumo P:2 S:2", "天叢雲剣P:2S:2"},
      {wcSword, 3, "Flügel P:2 S:3", "フリューゲルP:2S:3"},
      {wcMagic, 0, "Excalibur P:3 S:4", "エクスカリバーP:3S:4"},
      {wcMagic, 1, "Garm P:2 S:3", "ガルムP:2S:3"},
      {wcMagic, 2, "Lævateinn P:4 S:5", "レヴァンティンP:4S:5"},
      {wcKnife, 0, "Assassin's Dagger P:5 S:1", "アサシンダガーP:5S:1"},
      {wcKnife, 3, "Assassin's Dagger P:5 S:1", "アサシンダガーP:5S:1"},  // any index
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.japanese);
    // Either player's record, as the loadout fills it.
    for (bool player1 : {true, false}) {
      TWeapon& chosen = player1 ? MineWeapon : EnemyPlayer.Weapon;
      chosen.Category = c.category, chosen.Index = c.index;
      TWeapon record;
      FillWeapon(player1, record, nullptr);
      SetLanguage(Language::English);
      EXPECT_EQ(StatusText(record), c.english);
      SetLanguage(Language::Japanese);
      EXPECT_EQ(StatusText(record), c.japanese);
    }
  }
  MineWeapon = EnemyPlayer.Weapon = TWeapon{};
}

// Texts each screen draws in each language: whole texts, or with `part`
// a part of one (where a date or numbers go with it).
struct Expect {
  const char* screen;
  std::vector<std::string> english, japanese;
  bool part = false;
};

bool Drawn(const std::set<std::string>& texts, const std::string& t, bool part) {
  if (!part) return texts.count(t) > 0;
  for (const std::string& d : texts)
    if (d.find(t) != std::string::npos) return true;
  return false;
}

// In English no text drawn has Japanese in it, each screen draws as many
// different texts as in Japanese, and the expected ones are there.
void ExpectTexts(const Screens& en, const Screens& ja, const std::vector<Expect>& expected) {
  ASSERT_EQ(en.names, ja.names);
  std::set<std::string> seen;
  for (size_t i = 0; i < en.names.size(); ++i) {
    SCOPED_TRACE(en.names[i]);
    std::set<std::string> english(en.texts[i].begin(), en.texts[i].end());
    std::set<std::string> japanese(ja.texts[i].begin(), ja.texts[i].end());
    for (const std::string& t : english) EXPECT_FALSE(HasJapanese(t)) << t;
    EXPECT_EQ(english.size(), japanese.size());
    for (const Expect& e : expected) {
      if (en.names[i] != e.screen) continue;
      seen.insert(e.screen);
      for (const std::string& t : e.english) EXPECT_TRUE(Drawn(english, t, e.part)) << t;
      for (const std::string& t : e.japanese) EXPECT_TRUE(Drawn(japanese, t, e.part)) << t;
    }
  }
  for (const Expect& e : expected) EXPECT_TRUE(seen.count(e.screen)) << e.screen;
}

TEST(Appearance, EnglishDrawsEveryScreensTextsFromItsTable) {
  const Screens en = Play({Language::English, false});
  const Screens ja = Play({});
  ExpectTexts(en, ja, {
      {"menu", {"Game menu", "Two players", "Training"}, {"ゲームメニュー", "マルチプレイ", "トレーニング"}},
      {"settings",
       {"Settings", "Player name", "Full screen", "Apply"},
       {"設定", "プレイヤー名", "全画面表示", "設定を保存"}},
      {"loadout", {"Durandal", "Size", "Power", "PLAYER1"}, {"デュランダル", "大きさ", "威力", "PLAYER1"}},
      {"bout", {"Excalibur P:3 S:4", "Flügel P:2 S:3"}, {"エクスカリバーP:3S:4", "フリューゲルP:2S:3"}},
      {"result", {"R / Start again   Space / Esc leave"}, {"R / Start もう一度   Space / Esc 戻る"}},
  });
}

TEST(Appearance, EnglishDrawsTheOtherScreensTextsFromItsTableToo) {
  const Screens en = PlayTheRest({Language::English, false});
  const Screens ja = PlayTheRest({});
  ExpectTexts(
      en, ja,
      {
          {"controls-waiting",
           {"Press a key (Esc cancels)", "Keyboard", "Pad 1", "Axis 0 -", "Axis 1 +", "Button 1", "P1", "P2"},
           {"キーを押してください (Escでやめる)", "キーボード", "パッド (1台目)", "軸0 -", "軸1 +", "ボタン1",
            "1P", "2P"}},
          {"controls-refused",
           {"\"Space\" is the game's key; try another"},
           {"「Space」はゲームが使うキーです。別のキーを"}},
          {"controls-tool-key",
           {"\"F1\" is for training and online"},
           {"「F1」はトレーニングと通信で使います"}},
          {"controls-pad-by-name", {"Test Pad", "Keyboard"}, {"Test Pad", "キーボード"}},
          {"controls-applied", {"Applied (could not be saved)"}, {"適用しました (保存できませんでした)"}},
          {"controls-none", {"None"}, {"なし"}},
          {"replays-empty",
           {"Replays", "Watch", "Delete", "Back", "No replays saved yet"},
           {"リプレイ", "見る", "削除", "戻る", "保存されたリプレイはありません"}},
          {"training",
           {"F1 boxes  F2 frames  F3 inputs  F4 pause  F5 step  F6 save  F7 load  F8 refill  F9 record  F10 "
            "dummy  F11 reach  F12 help"},
           {"F1 判定  F2 フレーム  F3 入力  F4 停止  F5 コマ送り  F6 記憶  F7 呼出  F8 回復  F9 録画  "
            "F10 ダミー  F11 間合い  F12 ヘルプ"}},
          {"training-attack",
           {"P1 Attack", "P2 No attack", "Startup ", "No hit"},
           {"P1 通常攻撃", "P2 攻撃なし", "発生 ", "ヒットなし"},
           true},
          {"training-paused",
           {"Paused (F4 goes on, F5 steps one frame)  Dummy: standing"},
           {"一時停止中 (F4で再開 F5でコマ送り)  ダミー: 立ち"}},
          {"training-cpu", {"Dummy: CPU level "}, {"ダミー: CPU レベル"}, true},
          {"training-recording",
           {"Recording the dummy (P1's controls), "},
           {"ダミー録画中 (P1の操作) 残り"},
           true},
          {"replays", {" Training P1 0:0"}, {" 練習 1P 0:0"}, true},
          {"watch",
           {"Space pause  → 1 frame  ← 5 s back  Home start  1/2/4 speed  Esc quit", "Replay 0."},
           {"Space 一時停止  → 1コマ  ← 5秒戻る  Home 最初から  1/2/4 速さ  Esc 終了", "リプレイ 0."},
           true},
          {"cpu-loadout",
           {"Level", "CPU: random", "PLAYER1", "Durandal"},
           {"強さ", "CPUはおまかせ", "PLAYER1", "デュランダル"}},
          {"cpu-turn", {"CPU", "Level"}, {"CPU", "強さ"}},
          {"cpu-bout", {"Durandal P:3 S:3"}, {"デュランダルP:3S:3"}},
          {"pause",
           {"PAUSE", "Player 2's pad was unplugged", "Reconnect the pad or press a key"},
           {"PAUSE", "プレイヤー2のパッドが抜けました", "パッドを戻すか、キーを押すと続きます"}},
      });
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
