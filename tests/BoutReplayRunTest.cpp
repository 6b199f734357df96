// Bout replays through the real program: a bout played leaves its replay,
// whose --watch --headless trace is the bout's own, tick for tick; moving
// about while watching shows the states of playing straight through; a
// replay that no longer matches, or that does not read, stops with a line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "replay/Crc32.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayStore.h"
#include "replay/ReplayWriter.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::Click;
using testing::JsonField;

// Into a versus bout of the last magic weapon against the knife at tick 14,
// then both players hold random controls (player 1 keys, player 2 the pad)
// until `last`, and Escape leaves the bout.
std::string VersusBout(int last, uint32_t seed) {
  std::string s =
      "0 pad attach\n" + testing::ClickToBout(testing::BoutMode::Versus, 2, 4, {10, 14},
                                              Click(6, 320, 40) + Click(8, 215, 176) + Click(12, 520, 40));
  std::mt19937 rng(seed);
  const char* keys[] = {"Right", "Left", "Up", "Down", "X", "Z"};
  bool held[6] = {};
  std::ostringstream out;
  for (int t = 20; t < last; t += 2 + rng() % 20) {
    int k = rng() % 8;
    if (k < 6) {
      held[k] = !held[k];
      out << t << " key " << keys[k] << (held[k] ? " down\n" : " up\n");
    } else if (k == 6) {
      out << t << " pad axis 0 " << static_cast<int>(rng() % 3) * 32767 - 32767 << '\n';
    } else {
      out << t << " pad button " << rng() % 2 << (rng() % 2 ? " down\n" : " up\n");
    }
  }
  for (int k = 0; k < 6; ++k)
    if (held[k]) out << last << " key " << keys[k] << " up\n";
  out << last + 2 << " key Escape down\n" << last + 3 << " key Escape up\n";
  return s + out.str();
}

// The battle lines of a trace without what differs between two runs of the
// same bout (the program's tick, the start-up's beeps, and the training
// tools, which belong to whoever plays or watches, not to the bout).
std::vector<std::string> BattleLines(const std::vector<std::string>& trace) {
  std::vector<std::string> out;
  for (const std::string& line : trace) {
    if (JsonField(line, "screen") != "3") continue;
    std::string kept = line;
    kept.replace(kept.find("\"frame\":"), kept.find(',') + 1 - kept.find("\"frame\":"), "");
    size_t beeps = kept.find(",\"beeps\":");
    kept.erase(beeps, kept.find(',', beeps + 1) - beeps);
    if (size_t tools = kept.find(",\"training\":"); tools != std::string::npos)
      kept.erase(tools, kept.size() - 1 - tools);
    out.push_back(kept);
  }
  return out;
}

std::vector<fs::path> ReplaysIn(const fs::path& home) {
  return replay::ReplayStore(home / "varnel" / "replays").Files();
}

struct BoutReplayRunTest : ::testing::Test {
  fs::path home = testing::TempDir("bout-replay-run");
  std::string savedHome = testing::TestDataHome();
  BoutReplayRunTest() { testing::TestDataHome() = (home / "data").string(); }
  ~BoutReplayRunTest() override { testing::TestDataHome() = savedHome; }

  // Plays the bout, returns its replay file and its trace's battle lines.
  fs::path Play(int last, uint32_t seed, std::vector<std::string>& battle) {
    testing::GameRun run =
        testing::RunGame(VersusBout(last, seed), {"--frames", std::to_string(last + 10), "--trace", "-"});
    EXPECT_EQ(run.status, 0) << run.errors;
    battle = BattleLines(run.lines);
    std::vector<fs::path> files = ReplaysIn(home / "data");
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }
  testing::GameRun Watch(const fs::path& file, const std::string& script = "") {
    return testing::RunGame(script, {"--watch", file.string(), "--frames", "20000", "--trace", "-"});
  }
};

TEST_F(BoutReplayRunTest, ABoutLeavesAReplayWhoseWatchTraceIsTheBoutsOwn) {
  std::vector<std::string> bout;
  fs::path file = Play(3614, 11, bout);  // a minute of fighting
  ASSERT_FALSE(file.empty());
  ASSERT_GE(bout.size(), 3600u);
  std::string error;
  std::optional<replay::BoutReplay> replay = replay::LoadReplayFile(file, &error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->ticks, bout.size());
  EXPECT_EQ(replay->header.mode, replay::ReplayMode::kVersus);
  EXPECT_EQ(replay->header.side[0].weapon, (replay::ReplayWeapon{2, 2}));
  EXPECT_EQ(replay->header.side[1].weapon, (replay::ReplayWeapon{3, 0}));
  std::printf("a bout of %u ticks: replay of %ju bytes\n", replay->ticks, uintmax_t(fs::file_size(file)));
  EXPECT_LT(fs::file_size(file), 4096u);

  testing::GameRun watched = Watch(file);
  ASSERT_EQ(watched.status, 0) << watched.errors;
  std::vector<std::string> shown = BattleLines(watched.lines);
  ASSERT_EQ(shown.size(), bout.size());
  for (size_t i = 0; i < bout.size(); ++i) ASSERT_EQ(shown[i], bout[i]) << "battle tick " << i + 1;
  // Watching saves nothing.
  EXPECT_EQ(ReplaysIn(home / "data").size(), 1u);
}

TEST_F(BoutReplayRunTest, ABoutAgainstTheCpuWatchesWithoutIt) {
  // The CPU from the command line, or from the game menu with its level
  // chosen on the loadout's row (the fourth star) and the seed given.
  std::string fromMenu = VersusBout(900, 15);
  const std::string versus = Click(4, 499, 136), start = "14 mouse down";
  fromMenu.replace(fromMenu.find(versus), versus.size(), Click(4, 500, 220));
  fromMenu.insert(fromMenu.find(start), Click(13, 290, 380));
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> args;
  } cases[] = {
      {"option", VersusBout(900, 15), {"--cpu", "2:4:77"}},
      {"menu", fromMenu, {"--cpu-seed", "77"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& old : ReplaysIn(home / "data")) fs::remove(old);
    std::vector<std::string> args = {"--frames", "910", "--trace", "-"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    testing::GameRun run = testing::RunGame(c.script, args);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<fs::path> files = ReplaysIn(home / "data");
    ASSERT_EQ(files.size(), 1u) << run.errors;
    std::string error;
    std::optional<replay::BoutReplay> replay = replay::LoadReplayFile(files[0], &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header.mode, replay::ReplayMode::kCpu);
    EXPECT_EQ(replay->header.side[0].kind, replay::PlayerKind::kLocal);
    EXPECT_EQ(replay->header.side[1].kind, replay::PlayerKind::kCpu);
    EXPECT_EQ(replay->header.side[1].cpuLevel, 4);
    EXPECT_EQ(replay->header.side[1].cpuSeed, 77u);
    // The CPU's choices are in the replay: no CPU is needed to watch it.
    testing::GameRun watched = Watch(files[0]);
    ASSERT_EQ(watched.status, 0) << watched.errors;
    EXPECT_EQ(BattleLines(watched.lines), BattleLines(run.lines));
  }
}

TEST_F(BoutReplayRunTest, ADecidedBoutKeepsItsWinnerAndItsResult) {
  // Training: player 1 walks up to the dummy and strikes until it falls,
  // then Space after the result goes back to the title.
  std::string script = "0 pad attach\n" + testing::ClickToBout(testing::BoutMode::Training, 2, 4, {8}) +
                       "12 key Right down\n235 key Right up\n";
  for (int t = 240; t < 1300; t += 6)
    script += std::to_string(t) + " key Z down\n" + std::to_string(t + 3) + " key Z up\n";
  script += "1400 key Space down\n1401 key Space up\n";
  testing::GameRun run = testing::RunGame(script, {"--frames", "1410", "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> bout = BattleLines(run.lines);
  ASSERT_NE(std::find_if(bout.begin(), bout.end(),
                         [](const std::string& l) { return JsonField(l, "boutOver") == "true"; }),
            bout.end());
  std::vector<fs::path> files = ReplaysIn(home / "data");
  ASSERT_EQ(files.size(), 1u);
  std::string error;
  std::optional<replay::BoutReplay> replay = replay::LoadReplayFile(files[0], &error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->header.mode, replay::ReplayMode::kTraining);
  EXPECT_EQ(replay->header.outcome, replay::ReplayOutcome::kPlayer1);
  // Space after the result is seen after that tick's step, which the replay
  // keeps, while the bout's trace line of that tick already shows the title.
  EXPECT_EQ(replay->ticks, bout.size() + 1);

  testing::GameRun watched = Watch(files[0]);
  ASSERT_EQ(watched.status, 0) << watched.errors;
  std::vector<std::string> shown = BattleLines(watched.lines);
  ASSERT_EQ(shown.size(), bout.size() + 1);
  shown.pop_back();
  EXPECT_EQ(shown, bout);

  // While watching, the result's keys are the watcher's: Space pauses (it
  // does not leave for the title), R does not play the bout again; Space
  // goes on to the end.
  const size_t decided = std::find_if(bout.begin(), bout.end(),
                                      [](const std::string& l) { return JsonField(l, "boutOver") == "true"; }) -
                         bout.begin();
  const int at = static_cast<int>(decided) + 10;
  auto press = [](int t, const char* key) {
    return std::to_string(t) + " key " + key + " down\n" + std::to_string(t + 1) + " key " + key + " up\n";
  };
  watched = Watch(files[0], press(at, "Space") + press(at + 10, "R") + press(at + 20, "Space"));
  ASSERT_EQ(watched.status, 0) << watched.errors;
  ASSERT_GT(watched.lines.size(), size_t(at + 20));
  for (int t = at; t < at + 20; ++t) {
    ASSERT_EQ(JsonField(watched.lines[t - 1], "screen"), "3") << "tick " << t;
    EXPECT_EQ(JsonField(watched.lines[t - 1], "hash"), JsonField(watched.lines[at - 2], "hash")) << "tick " << t;
  }
  shown = BattleLines(watched.lines);
  shown.erase(shown.begin() + (at - 1), shown.begin() + (at + 19));
  shown.pop_back();
  EXPECT_EQ(shown, bout);
}

// Shift+F8's automatic refill changes the bout outside the step as F8 does:
// each one is in the replay, which watches true, slow motion and all.
TEST_F(BoutReplayRunTest, ATrainingBoutWithAutomaticRefillsWatchesTrue) {
  auto press = [](int t, const char* key) {
    return std::to_string(t) + " key " + key + " down\n" + std::to_string(t + 1) + " key " + key + " up\n";
  };
  std::string script = "0 pad attach\n" + testing::ClickToBout(testing::BoutMode::Training, 2, 4, {8}) +
                       "12 key Right down\n20 key \"Left Shift\" down\n" + press(21, "F8") +
                       "23 key \"Left Shift\" up\n235 key Right up\n" +
                       // Half and a quarter speed for a while too: the frames between steps are not in
                       // the replay.
                       "300 key \"Left Shift\" down\n" + press(301, "F4") + press(320, "F4") + press(340, "F4") +
                       "343 key \"Left Shift\" up\n";
  for (int t = 240; t < 560; t += 120) script += press(t, "Z");
  script += "600 key Escape down\n601 key Escape up\n";
  testing::GameRun run = testing::RunGame(testing::InTickOrder(script), {"--frames", "610", "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> bout;
  for (const std::string& line : BattleLines(run.lines))
    if (JsonField(line, "paused") == "false") bout.push_back(line);
  ASSERT_FALSE(bout.empty());
  EXPECT_EQ(JsonField(JsonField(run.lines[300], "training"), "autoRefill"), "true");
  EXPECT_EQ(JsonField(JsonField(run.lines[310], "training"), "slow"), "2");
  EXPECT_EQ(JsonField(JsonField(run.lines[330], "training"), "slow"), "4");
  std::vector<fs::path> files = ReplaysIn(home / "data");
  ASSERT_EQ(files.size(), 1u);
  std::string error;
  std::optional<replay::BoutReplay> replay = replay::LoadReplayFile(files[0], &error);
  ASSERT_TRUE(replay) << error;
  // Every strike landed and was refilled after it.
  EXPECT_GE(replay->events.size(), 3u);
  for (const replay::TrainingEvent& e : replay->events) EXPECT_EQ(e.action, replay::TrainingAction::kRefill);
  testing::GameRun watched = Watch(files[0]);
  ASSERT_EQ(watched.status, 0) << watched.errors;
  std::vector<std::string> shown = BattleLines(watched.lines);
  ASSERT_EQ(shown.size(), bout.size());
  for (size_t i = 0; i < bout.size(); ++i) ASSERT_EQ(shown[i], bout[i]) << "battle tick " << i + 1;
}

TEST_F(BoutReplayRunTest, ATrainingBoutWithSavesAndLoadsWatchesTrue) {
  // Training: player 1 walks up to the dummy and strikes; F6 saves the bout,
  // F7 loads it, F8 refills, also while paused (F4), then Escape.
  auto press = [](int t, const char* key) {
    return std::to_string(t) + " key " + key + " down\n" + std::to_string(t + 1) + " key " + key + " up\n";
  };
  std::string script = "0 pad attach\n" + testing::ClickToBout(testing::BoutMode::Training, 2, 4, {8}) +
                       "12 key Right down\n235 key Right up\n";
  for (int t = 240; t < 580; t += 6) script += press(t, "Z");
  const std::pair<int, const char*> tools[] = {{200, "F6"}, {331, "F7"}, {403, "F8"}, {421, "F6"},
                                               {471, "F7"}, {480, "F4"}, {485, "F7"}, {487, "F8"},
                                               {490, "F4"}, {523, "F7"}, {555, "F8"}};
  for (const auto& [t, key] : tools) script += press(t, key);
  script += "600 key Escape down\n601 key Escape up\n";
  testing::GameRun run = testing::RunGame(testing::InTickOrder(script), {"--frames", "610", "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.errors;
  // The lines of the ticks that stepped (a paused tick shows a load, but
  // steps nothing, so a replay has nothing of it but the load itself).
  std::vector<std::string> bout;
  for (const std::string& line : BattleLines(run.lines))
    if (JsonField(line, "paused") == "false") bout.push_back(line);
  std::vector<fs::path> files = ReplaysIn(home / "data");
  ASSERT_EQ(files.size(), 1u);
  std::string error;
  std::optional<replay::BoutReplay> replay = replay::LoadReplayFile(files[0], &error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->ticks, bout.size());
  using A = replay::TrainingAction;
  std::vector<A> actions;
  for (const replay::TrainingEvent& e : replay->events) actions.push_back(e.action);
  EXPECT_EQ(actions, (std::vector<A>{A::kSave, A::kLoad, A::kRefill, A::kSave, A::kLoad, A::kLoad, A::kRefill,
                                     A::kLoad, A::kRefill}));
  std::printf("a training bout of %u ticks with %zu saves, loads and refills: replay of %ju bytes\n",
              replay->ticks, replay->events.size(), uintmax_t(fs::file_size(files[0])));

  testing::GameRun watched = Watch(files[0]);
  ASSERT_EQ(watched.status, 0) << watched.errors;
  std::vector<std::string> shown = BattleLines(watched.lines);
  ASSERT_EQ(shown.size(), bout.size());
  for (size_t i = 0; i < bout.size(); ++i) ASSERT_EQ(shown[i], bout[i]) << "battle tick " << i + 1;

  // The same controls without the tools' actions are another bout: the
  // watcher stops at the first mark after the first load.
  replay::BoutReplay bare = *replay;
  bare.events.clear();
  std::ofstream(home / "bare.vrp", std::ios::binary) << replay::EncodeReplay(bare);
  testing::GameRun stopped = Watch(home / "bare.vrp");
  EXPECT_EQ(stopped.status, 6) << stopped.errors;
  EXPECT_NE(stopped.errors.find("differs from this game at tick 360 "), std::string::npos) << stopped.errors;
}

TEST_F(BoutReplayRunTest, JumpingAboutShowsTheStatesOfPlayingStraightThrough) {
  std::vector<std::string> bout;
  fs::path file = Play(1214, 12, bout);
  ASSERT_FALSE(file.empty());
  // Each state's hash is its own (the state counts its ticks): where a line
  // shows a state, the straight trace says which tick it is.
  std::map<std::string, size_t> tickOf;
  for (size_t i = 0; i < bout.size(); ++i) tickOf[JsonField(bout[i], "hash")] = i + 1;
  ASSERT_EQ(tickOf.size(), bout.size());

  struct Move {
    int at;  // program tick of the key
    const char* key;
    long expected;  // the bout tick the line of that program tick shows
  };
  const Move moves[] = {
      {400, "Left", 400 - 300},  // back 5 s, then one step in the same tick
      {450, "Space", 149},       // paused: nothing moves
      {460, "Right", 150},       // one step
      {470, "Home", 0},          // the start, paused
      {480, "Space", 1},
      {500, "4", 24},  // ×4 from here
      {520, "2", 24 + 19 * 4 + 2},
      {540, "Left", 2},  // back 5 s from tick 140: the start, then two steps
  };
  std::string script;
  for (const Move& m : moves)
    script += std::to_string(m.at) + " key " + m.key + " down\n" + std::to_string(m.at + 1) + " key " +
              m.key + " up\n";
  testing::GameRun watched = Watch(file, script);
  ASSERT_EQ(watched.status, 0) << watched.errors;

  std::vector<std::string> shown = BattleLines(watched.lines);
  for (const Move& m : moves) {
    ASSERT_GE(shown.size(), size_t(m.at));
    const std::string& line = shown[m.at - 1];  // the watch's lines are all battle lines, from tick 1
    long tick = m.expected == 0 ? 0 : long(tickOf[JsonField(line, "hash")]);
    EXPECT_EQ(tick, m.expected) << m.key << " at " << m.at;
  }
  // Every state shown is one of the straight play's, with the same fields.
  for (size_t i = 0; i < shown.size(); ++i) {
    auto it = tickOf.find(JsonField(shown[i], "hash"));
    if (it == tickOf.end()) {
      // Only the bout as made (before step 1, shown while paused at the
      // start) is not in the straight trace.
      EXPECT_TRUE(i + 1 >= 470 && i + 1 < 480) << "line " << i + 1 << ": " << shown[i];
      continue;
    }
    EXPECT_EQ(JsonField(shown[i], "p1"), JsonField(bout[it->second - 1], "p1")) << "line " << i + 1;
    EXPECT_EQ(JsonField(shown[i], "p2"), JsonField(bout[it->second - 1], "p2")) << "line " << i + 1;
  }
  // It played on to the end and stopped there.
  EXPECT_EQ(tickOf[JsonField(shown.back(), "hash")], bout.size());
}

TEST_F(BoutReplayRunTest, AReplayThatDoesNotMatchOrDoesNotReadStopsWithALine) {
  std::vector<std::string> bout;
  fs::path file = Play(400, 13, bout);
  ASSERT_FALSE(file.empty());
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  std::optional<replay::BoutReplay> recorded = replay::DecodeReplay(bytes, &error);
  ASSERT_TRUE(recorded) << error;

  // Player 1's controls of one tick changed (a file edited and resealed); and
  // the same under another rules' hash (a replay of another version).
  replay::BoutReplay edited = *recorded;
  std::vector<TickInput> inputs = edited.Inputs();
  inputs[130].player[0].bits ^= Controls::kAttack | Controls::kRight;
  edited.runs[0].clear();
  for (const TickInput& input : inputs) replay::AppendControls(edited.runs[0], input.player[0]);
  replay::BoutReplay otherRules = edited;
  otherRules.header.rulesHash ^= 1;
  auto write = [&](const std::string& name, const std::string& content) {
    fs::path path = home / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  };
  struct Case {
    const char* what;
    fs::path file;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"edited", write("edited.vrp", replay::EncodeReplay(edited)), 6,
       "differs from this game at tick 180 (replay "},
      {"edited", write("edited.vrp", replay::EncodeReplay(edited)), 6, "same rules"},
      {"another version", write("other.vrp", replay::EncodeReplay(otherRules)), 6,
       "recorded by another version of the game"},
      {"cut short", write("cut.vrp", bytes.substr(0, bytes.size() - 9)), 2,
       "the file ends early, in the state hashes"},
      {"damaged",
       write("damaged.vrp", bytes.substr(0, bytes.size() - 10) + "!" + bytes.substr(bytes.size() - 9)), 2,
       "the checksum does not match"},
      {"missing", home / "none.vrp", 2, "none.vrp: No such file or directory"},
      {"a folder", home, 2, "not a regular file"},
  };
  for (const Case& c : cases) {
    testing::GameRun run = Watch(c.file);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.what << ": " << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << c.what << ": " << run.errors;
  }
  // The edited replay plays the bout as recorded up to the tick before the
  // mark that differs, and stops at that mark.
  testing::GameRun run = Watch(home / "edited.vrp");
  std::vector<std::string> shown = BattleLines(run.lines);
  ASSERT_EQ(shown.size(), 180u);
  for (size_t i = 0; i < 130; ++i) ASSERT_EQ(shown[i], bout[i]) << "battle tick " << i + 1;
  EXPECT_NE(shown[179], bout[179]);
}

TEST_F(BoutReplayRunTest, AConfigFolderKeepsTheReplaysToo) {
  // Without --config the bout goes to the data folder; with it, to its
  // replays folder, and nothing to the data folder.
  const fs::path config = home / "profile";
  struct Case {
    std::vector<std::string> args;
    fs::path kept, empty;
  };
  const Case cases[] = {
      {{}, home / "data" / "varnel" / "replays", config / "replays"},
      {{"--config", config.string()}, config / "replays", home / "data" / "varnel" / "replays"},
  };
  for (const Case& c : cases) {
    fs::remove_all(home / "data");
    fs::remove_all(config);
    std::vector<std::string> args = {"--frames", "210"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    testing::GameRun run = testing::RunGame(VersusBout(200, 16), args);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(replay::ReplayStore(c.kept).Files().size(), 1u) << c.kept;
    EXPECT_FALSE(fs::exists(c.empty)) << c.empty;
  }
}

// A full folder of replays named by a clock far ahead (older on the disk
// than the bout), a note and a link named like replays: the bout's own
// replay is kept, the oldest of the game's files goes, nothing else.
TEST_F(BoutReplayRunTest, TheReplayLimitKeepsTheBoutJustPlayed) {
  std::vector<std::string> battle;
  const fs::path sample = Play(200, 16, battle);
  ASSERT_FALSE(sample.empty());
  std::ifstream in(sample, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const fs::path config = home / "full";
  const fs::path folder = config / "replays";
  fs::create_directories(folder);
  const auto now = fs::file_time_type::clock::now();
  auto ahead = [&](int i) {
    char name[64];
    std::snprintf(name, sizeof name, "20990101-%06d_sword1_magic0.vrp", i);
    return folder / name;
  };
  for (int i = 0; i < 200; ++i) {
    std::ofstream(ahead(i), std::ios::binary) << bytes;
    fs::last_write_time(ahead(i), now - std::chrono::hours(300 - i));
  }
  const fs::path oldest = ahead(0);
  std::ofstream(folder / "20000101-000000_notes.vrp") << "my notes";
  fs::create_symlink(sample, folder / "20000101-000001_sword1_magic0.vrp");
  ASSERT_EQ(replay::ReplayStore(folder).Files().size(), 201u);

  testing::GameRun run =
      testing::RunGame(VersusBout(200, 16), {"--frames", "210", "--config", config.string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::vector<fs::path> files = replay::ReplayStore(folder).Files();
  ASSERT_EQ(files.size(), 201u);
  // The bout's replay is the only one not named 2099 or 2000.
  EXPECT_EQ(std::count_if(files.begin(), files.end(),
                          [](const fs::path& f) {
                            const std::string name = f.filename().string();
                            return !name.starts_with("2099") && !name.starts_with("2000");
                          }),
            1);
  EXPECT_TRUE(fs::exists(ahead(1)));
  EXPECT_FALSE(fs::exists(oldest));
  EXPECT_TRUE(fs::exists(folder / "20000101-000000_notes.vrp"));
  EXPECT_TRUE(fs::is_symlink(folder / "20000101-000001_sword1_magic0.vrp"));
  EXPECT_TRUE(fs::exists(sample));
}

TEST_F(BoutReplayRunTest, AFolderThatCannotTakeTheReplayCostsOnlyTheReplayAndOneLine) {
  std::vector<std::string> bout;
  Play(300, 14, bout);
  // The data folder is a file: the same bout plays and traces the same.
  std::ofstream(home / "file") << "x";
  testing::TestDataHome() = (home / "file" / "data").string();
  testing::GameRun run = testing::RunGame(VersusBout(300, 14), {"--frames", "310", "--trace", "-"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(BattleLines(run.lines), bout);
  EXPECT_NE(run.errors.find("varnel: the bout's replay was not saved: cannot make the folder"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
}

}  // namespace
}  // namespace varnel
