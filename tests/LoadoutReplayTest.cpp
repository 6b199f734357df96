// End to end: the real game clicked through the title menu into the loadout
// and on into the battle, read from its trace; and save.dat found beside the
// executable whatever the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::JsonField;

// Title: SingleButton opens the game menu; then StoryButton (versus) or
// TreButton (training) on the panel.
const std::string kToVersus = testing::ClickToBout(testing::BoutMode::Versus, 2, 4);
// The versus test finds the title's menu on screen in frame 3 and the loadout in frame 4, so the
// clicks the tests add themselves begin at frame 6.
const std::string kToTraining = testing::ClickToBout(testing::BoutMode::Training, 2, 4);

// Digs three levels into a trace line. The result is raw JSON text, so a string comes back with
// its quotes, which is why the expected names below carry escaped ones.
std::string Loadout(const std::string& line, const char* player, const char* field) {
  return JsonField(JsonField(JsonField(line, "loadout"), player), field);
}
// Reads the weapon a fighter carries in the battle, from the player's own object at the top of the
// line and not from the loadout, which is null by then.
std::string FighterWeapon(const std::string& line, const char* player) {
  return JsonField(JsonField(JsonField(line, player), "weapon"), "name");
}

// Plays both turns in one run and reads the trace at the frame of each click. A click's effect
// shows in the line of its own frame, so frame 6 already names the magic weapon.
TEST(LoadoutReplayTest, VersusPicksAWeaponForEachPlayerAndStarts) {
  std::string replay = kToVersus +
                       "6 mouse down left 320 40\n"     // Magic
                       "8 mouse down left 215 176\n"    // prev: the last magic weapon
                       "10 mouse down left 319 455\n"   // Start: player 2's turn
                       "12 mouse down left 520 40\n"    // Knife
                       "14 mouse down left 319 455\n";  // Start: the battle
  // Fifteen frames give fifteen trace lines, one more than the last click needs.
  testing::GameRun run = testing::RunGame(replay, {"--frames", "15", "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 15u);
  // Frames count from 1 and lines from 0, so at(4) is lines[3].
  auto at = [&](int frame) { return run.lines[frame - 1]; };

  EXPECT_EQ(JsonField(at(3), "screen"), "1");
  EXPECT_EQ(JsonField(at(4), "screen"), "2");
  EXPECT_EQ(JsonField(at(4), "playMode"), "2");
  EXPECT_EQ(JsonField(JsonField(at(4), "loadout"), "selecting"), "1");
  EXPECT_EQ(Loadout(at(4), "p1", "name"), "\"デュランダル\"");
  EXPECT_EQ(Loadout(at(4), "p2", "name"), "\"デュランダル\"");

  EXPECT_EQ(Loadout(at(6), "p1", "name"), "\"エクスカリバー\"");
  EXPECT_EQ(JsonField(at(6), "cues"), "[\"OK\"]");
  // Prev from index 0 wraps to 2, the last magic weapon. The arrows play no cue, while a change of
  // category does.
  EXPECT_EQ(Loadout(at(8), "p1", "index"), "2");
  EXPECT_EQ(Loadout(at(8), "p1", "name"), "\"レヴァンティン\"");
  EXPECT_EQ(JsonField(at(8), "cues"), "[]");

  EXPECT_EQ(JsonField(JsonField(at(10), "loadout"), "selecting"), "2");
  EXPECT_EQ(JsonField(at(10), "cues"), "[\"OK\"]");
  EXPECT_EQ(Loadout(at(12), "p2", "name"), "\"アサシンダガー\"");
  EXPECT_EQ(Loadout(at(12), "p2", "category"), "3");
  // Player 2's choice must leave player 1's record as it was.
  EXPECT_EQ(Loadout(at(12), "p1", "name"), "\"レヴァンティン\"");

  EXPECT_EQ(JsonField(at(14), "screen"), "3");
  // The press that starts the battle ends the loadout within the same frame, so the weapons must
  // have reached the fighters by then.
  EXPECT_EQ(JsonField(at(14), "loadout"), "null");
  EXPECT_EQ(JsonField(at(14), "cues"), "[\"Start\"]");
  EXPECT_EQ(FighterWeapon(at(14), "p1"), "\"レヴァンティン\"");
  EXPECT_EQ(FighterWeapon(at(14), "p2"), "\"アサシンダガー\"");
}

TEST(LoadoutReplayTest, TrainingStartsOnOnePressWithPlayerOnesWeaponForBoth) {
  std::string replay = kToTraining +
                       "6 mouse down left 215 176\n"   // prev: the last sword
                       "8 mouse down left 319 455\n";  // Start
  // The run ends on the frame of the Start press, so lines[7], frame 8, must already show the
  // battle.
  testing::GameRun run = testing::RunGame(replay, {"--frames", "8", "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 8u);
  EXPECT_EQ(JsonField(run.lines[3], "playMode"), "1");
  EXPECT_EQ(Loadout(run.lines[5], "p1", "name"), "\"フリューゲル\"");
  EXPECT_EQ(JsonField(run.lines[7], "screen"), "3");
  EXPECT_EQ(FighterWeapon(run.lines[7], "p1"), "\"フリューゲル\"");
  // There is no second turn in training: player 2's fighter gets the sword player 1 chose.
  EXPECT_EQ(FighterWeapon(run.lines[7], "p2"), "\"フリューゲル\"");
}

// A copy of the game in a folder of its own, started from elsewhere.
TEST(LoadoutReplayTest, SettingsComeFromBesideTheExecutable) {
  struct Case {
    const char* what;
    const char* saveDat;    // nullptr: no file
    const char* lastSword;  // after prev on the first sword
    const char* message;    // on standard error, "" for none
  };
  // The first two files differ just in their second line, the sword limit. With 1, prev from index
  // 0 lands on 1; with 200 it lands on 3, the last sword there is, as it does with no file.
  const Case cases[] = {
      {"limit 1 for swords", "0\r\n1\r\n0\r\n2\r\n0\r\nP\r\n", "1", ""},
      {"a limit beyond the catalogue", "0\r\n200\r\n0\r\n2\r\n0\r\nP\r\n", "3", ""},
      {"no file", nullptr, "3", "not found"},
  };
  fs::path dir = testing::TempDir("loadout-exe");
  fs::path exe = dir / "varnel";
  // The copy gets a folder of its own so that the test decides whether a save.dat lies beside it.
  fs::copy_file(VARNEL_EXE, exe, fs::copy_options::overwrite_existing);
  fs::path elsewhere = testing::TempDir("loadout-cwd");
  // A decoy in the current directory. Its sword limit of 0 would hold the index at 0, which none
  // of the cases expects, so reading the wrong file fails each of them.
  std::ofstream(elsewhere / "save.dat") << "0\n0\n0\n0\n0\nwrong file\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the file of the case before, without which the last case would still find one.
    fs::remove(dir / "save.dat");
    if (c.saveDat) std::ofstream(dir / "save.dat", std::ios::binary) << c.saveDat;
    std::string replayPath = (dir / "replay.txt").string();
    std::ofstream(replayPath) << kToTraining << "6 mouse down left 215 176\n";
    // Standard error goes to a file to be searched later, and tail keeps just the last trace line,
    // that of frame 6, where prev was clicked.
    std::string cmd = "cd " + testing::ShellQuote(elsewhere.string()) + " && " +
                      testing::ShellQuote(exe.string()) + " --headless --replay " +
                      testing::ShellQuote(replayPath) + " --frames 6 --trace - 2>" +
                      testing::ShellQuote((dir / "err.txt").string()) + " | tail -n 1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[8192] = {};
    // A line longer than the buffer arrives in several pieces, which are joined here.
    std::string last;
    while (std::fgets(buf, sizeof buf, p)) last += buf;
    ::pclose(p);
    std::ifstream errFile(dir / "err.txt");
    std::string err((std::istreambuf_iterator<char>(errFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Loadout(last, "p1", "index"), c.lastSword) << last;
    // With a file present, even one whose limit is too high, standard error must not mention
    // save.dat at all.
    if (*c.message)
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
    else
      EXPECT_EQ(err.find("save.dat"), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace varnel
