// A match of rounds through the real program: chosen on the loadout and kept
// in settings.ini, a round won on time and one by a KO, each round opened
// afresh, the result once two are won; its replay (which keeps the rules)
// plays back every round as it was played, and the sync test finds nothing.
// Under single-bout rules the trace's "match" key is null.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay/ReplayStore.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::JsonField;
namespace fs = std::filesystem;

std::string Click(int tick, int x, int y) {
  return std::to_string(tick) + " mouse down left " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(tick + 1) + " mouse up left " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string LowStrikes(int from, int to) {
  std::string s;
  for (int t = from; t < to; t += 6)
    s += std::to_string(t) + " key Down down\n" + std::to_string(t) + " key Z down\n" +
         std::to_string(t + 3) + " key Z up\n" + std::to_string(t + 3) + " key Down up\n";
  return s;
}

// Two players; the rules stepped twice (best of three on 60 s); player 1's
// weapon and player 2's. Round 1: player 1 walks up and lands three low
// strikes, then waits for the clock. Round 2: it strikes until player 2
// falls. Player 2 stands.
std::string RoundsMatch() {
  return Click(2, 100, 150) + Click(5, 430, 130) + Click(8, 500, 350) + Click(11, 500, 350) +
         Click(14, 320, 455) + Click(17, 320, 455) + "120 key Right down\n343 key Right up\n" +
         LowStrikes(348, 366) + "3870 key Right down\n4093 key Right up\n" + LowStrikes(4098, 6200);
}

struct Line {
  std::string match, hash, p1, p2, boutOver;
};

std::vector<Line> Battle(const std::vector<std::string>& lines) {
  std::vector<Line> out;
  for (const std::string& l : lines)
    if (JsonField(l, "screen") == "3")
      out.push_back({JsonField(l, "match"), JsonField(l, "hash"), JsonField(l, "p1"), JsonField(l, "p2"),
                     JsonField(l, "boutOver")});
  return out;
}

TEST(MatchRounds, ATimeOverAndAKoDecideABestOfThreeAndItsReplayPlaysEveryRound) {
  const fs::path dir = testing::TempDir("rounds");
  const std::string config = (dir / "config").string();
  auto run = testing::RunGame(RoundsMatch(), {"--frames", "5200", "--trace", "-", "--config", config});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Line> played = Battle(run.lines);
  ASSERT_GT(played.size(), 5000u);
  std::ifstream ini(fs::path(config) / "settings.ini");
  const std::string kept((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(kept.find("rounds = 3"), std::string::npos) << kept;
  EXPECT_NE(kept.find("timer = 60"), std::string::npos) << kept;

  // The turns of the match, each once, in order.
  std::vector<std::string> turns;
  for (const Line& l : played) {
    const std::string turn = JsonField(l.match, "round") + " " + JsonField(l.match, "phase") + " " +
                             JsonField(l.match, "wins") + " " + JsonField(l.match, "timeOver");
    if (turns.empty() || turns.back() != turn) turns.push_back(turn);
  }
  const std::vector<std::string> expected = {
      "1 \"call\" [0,0] false",  "1 \"fight\" [0,0] false", "1 \"end\" [1,0] true",  "2 \"call\" [1,0] false",
      "2 \"fight\" [1,0] false", "2 \"end\" [2,0] false",   "2 \"over\" [2,0] false"};
  EXPECT_EQ(turns, expected);
  size_t at = 0;
  // The call holds the fighters; the clock starts at 60 and counts down.
  EXPECT_EQ(JsonField(played[0].match, "clock"), "60");
  while (at < played.size() && JsonField(played[at].match, "phase") != "\"end\"") ++at;
  ASSERT_LT(at, played.size());
  EXPECT_EQ(JsonField(played[at].match, "clock"), "0");
  EXPECT_EQ(JsonField(played[at].match, "roundWinner"), "1");
  EXPECT_LT(std::stoi(JsonField(played[at].p2, "hp")), 1000);
  EXPECT_EQ(played[at].boutOver, "false");
  // The end is held: the same frame for a second.
  EXPECT_EQ(played[at + 30].p1, played[at].p1);
  // Round 2 stands afresh.
  while (at < played.size() && JsonField(played[at].match, "round") != "2") ++at;
  ASSERT_LT(at, played.size());
  EXPECT_EQ(JsonField(played[at].p1, "hp"), "1000");
  EXPECT_EQ(JsonField(played[at].p2, "hp"), "1000");
  const std::string startX = JsonField(played[0].p1, "x");
  EXPECT_EQ(JsonField(played[at + 10].p1, "x"), startX);
  // The KO, then the result.
  while (at < played.size() && JsonField(played[at].match, "phase") != "\"end\"") ++at;
  ASSERT_LT(at, played.size());
  EXPECT_EQ(JsonField(played[at].p2, "fallen"), "true");
  EXPECT_EQ(played[at].boutOver, "false");
  EXPECT_EQ(played.back().boutOver, "true");

  // The replay keeps the rules and plays every round back as it was played.
  const auto files = replay::ReplayStore(fs::path(config) / "replays").Files();
  ASSERT_EQ(files.size(), 1u);
  std::string error;
  const auto replay = replay::LoadReplayFile(files[0], &error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->version, 3);
  EXPECT_EQ(replay->header.roundsToWin, 2);
  EXPECT_EQ(replay->header.roundSeconds, 60);
  EXPECT_EQ(replay->header.outcome, replay::ReplayOutcome::kPlayer1);
  auto watched = testing::RunGame("", {"--watch", files[0].string(), "--trace", "-"});
  ASSERT_EQ(watched.status, 0) << watched.errors;
  const std::vector<Line> shown = Battle(watched.lines);
  ASSERT_EQ(shown.size(), played.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    ASSERT_EQ(shown[i].hash, played[i].hash) << "battle line " << i;
    ASSERT_EQ(shown[i].match, played[i].match) << "battle line " << i;
  }

  // The sync test re-runs rounds too and finds the same match.
  auto synced = testing::RunGame(RoundsMatch(), {"--frames", "5200", "--trace", "-", "--synctest", "8",
                                                 "--config", (dir / "synced").string()});
  ASSERT_EQ(synced.status, 0) << synced.errors;
  EXPECT_EQ(synced.lines, run.lines);
  fs::remove_all(dir);
}

TEST(MatchRounds, ASingleBoutTracesNoMatch) {
  auto run =
      testing::RunGame(Click(2, 100, 150) + Click(5, 430, 130) + Click(14, 320, 455) + Click(17, 320, 455),
                       {"--frames", "60", "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(JsonField(run.lines.back(), "screen"), "3");
  for (const std::string& l : run.lines) {
    ASSERT_EQ(JsonField(l, "match"), "null");
    // "match" follows "training" and ends the line.
    EXPECT_LT(l.find("\"training\":"), l.find("\"match\":"));
  }
}

}  // namespace
}  // namespace varnel
