// Controls end to end through the real program: two players on one
// keyboard, the controls page (a binding set, applied and still there after
// a restart; a taken key refused), pause, rematch and a pad chosen by name
// pulled out mid-bout. Each run has its own --config folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/Settings.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::JsonField;

// Title → game menu → versus → player 1's sword → player 2's sword: the
// bout's first tick is 11.
const std::string kIntoVersus =
    "2 mouse down left 100 150\n3 mouse up left 100 150\n5 mouse down left 430 130\n6 mouse up left 430 130\n"
    "8 mouse down left 320 455\n9 mouse up left 320 455\n11 mouse down left 320 455\n12 mouse up left 320 "
    "455\n";
constexpr int kFirstBattleTick = 11;

// Title → settings → the controls page (shown from tick 6).
const std::string kIntoControls =
    "2 mouse down left 200 370\n3 mouse up left 200 370\n5 mouse down left 503 294\n6 mouse up left 503 "
    "294\n";

// Centres of the controls page's buttons, in surface pixels.
std::string Click(int tick, int x, int y) {
  return std::to_string(tick) + " mouse down left " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(tick + 1) + " mouse up left " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
int BindX(int player) {
  return player == 0 ? 483 : 575;
}
int BindY(int action) {
  return 108 + 28 * action;
}  // left, right, up, down, jump, attack
constexpr int kDeviceY = 74, kSecondKeyboardX = 497, kSecondKeyboardY = 283, kApplyX = 434, kApplyY = 392;

std::string Key(int tick, const std::string& name) {
  return std::to_string(tick) + " key " + name + " down\n" + std::to_string(tick + 1) + " key " + name +
         " up\n";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path ConfigWith(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) {
  fs::path dir = testing::TempDir(name);
  Settings s;
  for (const auto& [key, value] : values) EXPECT_TRUE(s.Set(key, value)) << key;
  std::string error;
  EXPECT_TRUE(s.Save((dir / "settings.ini").string(), &error)) << error;
  return dir;
}

// Replay lines in tick order (stable), so a script may be put together from
// pieces in any order.
std::string Sorted(const std::string& replay) {
  std::vector<std::pair<int, std::string>> lines;
  std::istringstream in(replay);
  for (std::string line; std::getline(in, line);) lines.emplace_back(std::stoi(line), line);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [tick, line] : lines) out += line + "\n";
  return out;
}

testing::GameRun Play(const fs::path& config, const std::string& replay, int frames) {
  auto run = testing::RunGame(
      Sorted(replay), {"--config", config.string(), "--frames", std::to_string(frames), "--trace", "-"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.lines.size(), static_cast<size_t>(frames));
  run.lines.resize(static_cast<size_t>(frames));
  return run;
}

std::string Fighter(const testing::GameRun& run, int tick, int player, const char* field) {
  return JsonField(JsonField(run.lines.at(tick - 1), player == 1 ? "p1" : "p2"), field);
}

// --- Two players on one keyboard ---------------------------------------------------

TEST(ControlsReplay, TwoPlayersOnOneKeyboardEachPlayWithTheirOwnKeys) {
  fs::path config = ConfigWith("two-keyboards", {{"player2.device", "keyboard"}});
  // Player 2 walks forward (left) with A while player 1 walks with Right,
  // then each jumps and attacks with its own keys; Q is nobody's.
  const std::string replay = kIntoVersus +
                             "14 key Right down\n14 key A down\n30 key Right up\n30 key A up\n" +
                             Key(40, "G") + Key(40, "Q") + Key(100, "F") + Key(140, "X") + Key(180, "Z");
  auto run = Play(config, replay, 200);
  ASSERT_EQ(JsonField(run.lines[kFirstBattleTick], "screen"), "3");
  EXPECT_GT(std::stod(Fighter(run, 30, 1, "x")), 100);
  EXPECT_LT(std::stod(Fighter(run, 30, 2, "x")), 540);
  EXPECT_NE(Fighter(run, 40, 2, "jumpState"), "0");
  EXPECT_EQ(Fighter(run, 40, 1, "jumpState"), "0");
  EXPECT_NE(Fighter(run, 100, 2, "attackKind"), Fighter(run, 99, 2, "attackKind"));
  EXPECT_EQ(Fighter(run, 100, 1, "attackKind"), Fighter(run, 99, 1, "attackKind"));
  EXPECT_NE(Fighter(run, 140, 1, "jumpState"), "0");
  EXPECT_EQ(Fighter(run, 140, 2, "jumpState"), "0");
  EXPECT_NE(Fighter(run, 180, 1, "attackKind"), Fighter(run, 179, 1, "attackKind"));

  // Q alone changes nothing at all.
  auto idle = Play(config, kIntoVersus, 60);
  auto q = Play(config, kIntoVersus + Key(30, "Q"), 60);
  EXPECT_EQ(idle.lines, q.lines);
}

// Every key of player 2 on the keyboard acts in the tick it was pressed
// before, as player 1's do: the fighter after that tick differs from a run
// without the key, and the tick before does not.
TEST(ControlsReplay, EveryKeyOfPlayerTwoActsInTheTickItWasPressedBefore) {
  fs::path config = ConfigWith("p2-latency", {{"player2.device", "keyboard"}});
  constexpr int kTick = 40;
  struct Case {
    const char* keys;  // held together from kTick
    const char* field;
  } cases[] = {
      {"A", "x"},           {"D", "x"}, {"G", "jumpState"}, {"F", "attackKind"}, {"W F", "attackKind"},
      {"S F", "attackKind"}};
  auto idle = Play(config, kIntoVersus, kTick);
  auto neutralAttack = Play(config, kIntoVersus + std::to_string(kTick) + " key F down\n", kTick);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string replay = kIntoVersus;
    std::string keys = c.keys;
    for (size_t at = 0; at < keys.size(); at += 2)
      replay += std::to_string(kTick) + " key " + keys[at] + " down\n";
    auto run = Play(config, replay, kTick);
    EXPECT_EQ(Fighter(run, kTick - 1, 2, c.field), Fighter(idle, kTick - 1, 2, c.field));
    EXPECT_NE(Fighter(run, kTick, 2, c.field), Fighter(idle, kTick, 2, c.field));
    // Up and down change which attack it is.
    if (keys.size() > 1) {
      EXPECT_NE(Fighter(run, kTick, 2, "attackKind"), Fighter(neutralAttack, kTick, 2, "attackKind"));
    }
  }
}

// --- The controls page -------------------------------------------------------------

TEST(ControlsReplay, ABindingSetOnThePageIsAppliedWrittenAndStillThereAfterARestart) {
  fs::path config = testing::TempDir("controls-page");
  // Player 1's jump becomes C; player 2 takes the second keyboard layout;
  // then player 1's attack is asked to take A, which player 2 has.
  const std::string page = kIntoControls + Click(10, BindX(0), BindY(4)) + Key(14, "C") +
                           Click(20, kSecondKeyboardX, kSecondKeyboardY) + Click(26, BindX(0), BindY(5)) +
                           Key(30, "A") + Key(34, "Escape") + Click(40, kApplyX, kApplyY);
  auto first = Play(config, page, 50);
  const std::string ini = ReadFile(config / "settings.ini");
  EXPECT_NE(ini.find("[player1]\ndevice = keyboard\nleft = Left, Keypad 4\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("jump = C\nattack = Z\n"), std::string::npos) << ini;
  EXPECT_NE(
      ini.find("[player2]\ndevice = keyboard\nleft = A\nright = D\nup = W\ndown = S\njump = G\nattack = F\n"),
      std::string::npos)
      << ini;
  EXPECT_FALSE(fs::exists(config / "settings.ini.tmp"));

  // Restarted with the same folder: C jumps, X no longer does, G jumps
  // player 2.
  auto second = Play(config, kIntoVersus + Key(30, "X") + Key(60, "C") + Key(120, "G"), 130);
  EXPECT_EQ(Fighter(second, 30, 1, "jumpState"), "0");
  EXPECT_NE(Fighter(second, 60, 1, "jumpState"), "0");
  EXPECT_NE(Fighter(second, 120, 2, "jumpState"), "0");
  EXPECT_EQ(ReadFile(config / "settings.ini"), ini);  // nothing applied, nothing written
}

TEST(ControlsReplay, ThePageWritesNothingUntilApplyAndCyclesThroughTheDevices) {
  // Player 2's device: the first pad → the virtual pad by its name → none →
  // the keyboard.
  for (int clicks : {1, 2, 3}) {
    SCOPED_TRACE(clicks);
    fs::path config = testing::TempDir("controls-devices");
    std::string replay = "0 pad attach\n" + kIntoControls;
    for (int i = 0; i < clicks; ++i) replay += Click(10 + 4 * i, BindX(1), kDeviceY);
    Play(config, replay, 30);
    EXPECT_FALSE(fs::exists(config / "settings.ini"));
    Play(config, replay + Click(24, kApplyX, kApplyY), 30);
    const char* device[] = {"", "pad:Virtual Controller", "none", "keyboard"};
    EXPECT_NE(
        ReadFile(config / "settings.ini").find(std::string("[player2]\ndevice = ") + device[clicks] + "\n"),
        std::string::npos)
        << ReadFile(config / "settings.ini");
  }
}

TEST(ControlsReplay, AVolumeStepIsKeptInTheFileAndReadAtTheNextStart) {
  fs::path config = testing::TempDir("volume");
  // Settings, then music "-" twice and cues "+" (already at 100: nothing).
  const std::string replay = "2 mouse down left 200 370\n3 mouse up left 200 370\n" + Click(6, 537, 155) +
                             Click(9, 537, 155) + Click(12, 607, 187);
  Play(config, replay, 20);
  const std::string ini = ReadFile(config / "settings.ini");
  EXPECT_NE(ini.find("[audio]\nmusic = 80\ncues = 100\n"), std::string::npos) << ini;
  Play(config, "2 mouse down left 200 370\n3 mouse up left 200 370\n" + Click(6, 607, 155), 10);
  EXPECT_NE(ReadFile(config / "settings.ini").find("music = 90\n"), std::string::npos);
}

// --- Pause and rematch -------------------------------------------------------------

TEST(ControlsReplay, PauseFreezesTheBoutAndTheSameKeyGoesOn) {
  fs::path config = testing::TempDir("pause");
  for (const char* key : {"P", "Return"}) {
    SCOPED_TRACE(key);
    // Player 1 walks from tick 14; paused in ticks 30..49.
    const std::string replay = kIntoVersus + "14 key Right down\n" + Key(30, key) + Key(50, key);
    auto run = Play(config, replay, 60);
    EXPECT_EQ(JsonField(run.lines[28], "paused"), "false");
    for (int t = 30; t < 50; ++t) {
      const std::string& line = run.lines[t - 1];
      EXPECT_EQ(JsonField(line, "paused"), "true") << t;
      EXPECT_EQ(JsonField(line, "p1"), JsonField(run.lines[28], "p1")) << t;
      EXPECT_EQ(JsonField(line, "p2"), JsonField(run.lines[28], "p2")) << t;
      EXPECT_EQ(JsonField(line, "hash"), JsonField(run.lines[28], "hash")) << t;
      EXPECT_EQ(JsonField(line, "cues"), "[]") << t;
      EXPECT_EQ(JsonField(line, "screen"), "3");
    }
    EXPECT_EQ(JsonField(run.lines[49], "paused"), "false");
    EXPECT_GT(std::stod(Fighter(run, 50, 1, "x")), std::stod(Fighter(run, 49, 1, "x")));
    // "paused" comes after the hash, with only the online, training and match keys after it.
    const std::string tail = "\"paused\":true,\"net\":null,\"training\":null,\"match\":null}";
    EXPECT_LT(run.lines[40].find("\"hash\":"), run.lines[40].find(tail));
    EXPECT_NE(run.lines[40].find(tail), std::string::npos);
  }
  // Escape leaves a paused bout at once.
  auto left = Play(config, kIntoVersus + Key(30, "P") + Key(40, "Escape"), 45);
  EXPECT_EQ(JsonField(left.lines[38], "screen"), "3");
  EXPECT_EQ(JsonField(left.lines[39], "screen"), "1");
  EXPECT_EQ(JsonField(left.lines[39], "paused"), "false");
  // A pad's Start pauses and goes on too.
  auto start = Play(config,
                    "0 pad attach\n" + kIntoVersus + "30 pad button 6 down\n31 pad button 6 up\n" +
                        "40 pad button 6 down\n41 pad button 6 up\n",
                    45);
  EXPECT_EQ(JsonField(start.lines[29], "paused"), "true");
  EXPECT_EQ(JsonField(start.lines[38], "paused"), "true");
  EXPECT_EQ(JsonField(start.lines[39], "paused"), "false");
}

// Player 1 with the knife walks in and stabs player 2 down (the result by
// tick 420); there pause keys do nothing, R plays the same bout again, and
// Space goes to the title.
TEST(ControlsReplay, AfterTheResultRematchPlaysTheSameBoutAgainAndSpaceGoesToTheTitle) {
  fs::path config = testing::TempDir("rematch");
  const std::string knife =
      "0 pad attach\n2 mouse down left 100 150\n3 mouse up left 100 150\n5 mouse down left 430 130\n"
      "6 mouse up left 430 130\n8 mouse down left 520 40\n9 mouse up left 520 40\n11 mouse down left 320 "
      "455\n"
      "12 mouse up left 320 455\n14 mouse down left 320 455\n15 mouse up left 320 455\n"
      "16 key Right down\n16 pad axis 0 -32768\n148 key Right up\n148 pad axis 0 0\n164 key Z down\n";
  auto run = Play(config, knife + "430 key Z up\n" + Key(440, "P") + Key(450, "R") + Key(470, "Return"), 480);
  ASSERT_EQ(JsonField(run.lines[438], "boutOver"), "true");
  const std::string weapons = Fighter(run, 439, 1, "weapon") + Fighter(run, 439, 2, "weapon");
  for (int t = 440; t < 450; ++t) EXPECT_EQ(JsonField(run.lines[t - 1], "paused"), "false") << t;
  // The rematch: the same weapons, both standing where a bout starts, the
  // start cue, and the pause keys work again.
  const std::string& again = run.lines[449];
  EXPECT_EQ(JsonField(again, "screen"), "3");
  EXPECT_EQ(JsonField(again, "boutOver"), "false");
  EXPECT_EQ(Fighter(run, 450, 1, "hp"), "1000");
  EXPECT_EQ(Fighter(run, 450, 2, "hp"), "1000");
  EXPECT_EQ(Fighter(run, 450, 1, "weapon") + Fighter(run, 450, 2, "weapon"), weapons);
  EXPECT_NE(JsonField(again, "cues").find("\"Start\""), std::string::npos) << again;
  EXPECT_EQ(JsonField(run.lines[469], "paused"), "true");

  auto space = Play(config, knife + "430 key Z up\n" + Key(450, "Space"), 455);
  EXPECT_EQ(JsonField(space.lines[449], "screen"), "1");
}

// --- A pad chosen by name, pulled out ----------------------------------------------

TEST(ControlsReplay, APadChosenByNamePulledOutPausesTheBoutUntilItIsBackOrAKeyIsPressed) {
  fs::path config = ConfigWith("pulled-pad", {{"player2.device", "pad:Virtual Controller"}});
  // The pad walks player 2 through the game controller path, then goes.
  const std::string walk =
      "0 pad attach\n" + kIntoVersus + "20 pad axis 0 -32768\n30 pad axis 0 0\n40 pad detach\n";
  auto back = Play(config, walk + "60 pad attach\n", 70);
  EXPECT_LT(std::stod(Fighter(back, 30, 2, "x")), 540);
  EXPECT_EQ(JsonField(back.lines[38], "paused"), "false");
  for (int t = 40; t < 60; ++t) EXPECT_EQ(JsonField(back.lines[t - 1], "paused"), "true") << t;
  EXPECT_EQ(JsonField(back.lines[59], "paused"), "false");

  auto key = Play(config, walk + Key(50, "Q"), 60);
  EXPECT_EQ(JsonField(key.lines[48], "paused"), "true");
  EXPECT_EQ(JsonField(key.lines[49], "paused"), "false");

  // The first pad of player 2's default reads neutral when pulled, and the
  // bout goes on as it always has.
  auto first = Play(testing::TempDir("pulled-first-pad"), walk, 60);
  for (const std::string& line : first.lines) EXPECT_EQ(JsonField(line, "paused"), "false");
}

}  // namespace
}  // namespace varnel
