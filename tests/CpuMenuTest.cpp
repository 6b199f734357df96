// A bout against the CPU chosen on the title: the game menu's third button,
// the loadout in versus form with the CPU's level on a row of stars, the
// CPU's random weapon in one click, and the seed that repeats a bout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::Click;
using testing::JsonField;


// Title, then the game menu's button at (x, y); a magic weapon for player 1,
// Start; then `second` (a click on the loadout) and Start again at tick 12.
std::string ToBout(int menuX, int menuY, int secondX, int secondY) {
  return Click(2, 50, 150) + Click(4, menuX, menuY) + Click(6, 320, 40) + Click(8, 319, 455) +
         Click(10, secondX, secondY) + Click(12, 319, 455) + "30 key Right down\n200 key Z down\n";
}

// The level's star of the row (level 4: the fourth star).
constexpr int kFourthStarX = 290, kStarRowY = 380;
constexpr int kCpuMenuX = 500, kCpuMenuY = 220;

std::vector<std::string> FromTick(const std::vector<std::string>& lines, size_t tick) {
  return std::vector<std::string>(lines.begin() + static_cast<long>(tick) - 1, lines.end());
}

uint64_t LoggedSeed(const std::string& errors) {
  const std::string key = "seed ";
  const size_t at = errors.find(key);
  return at == std::string::npos ? 0 : std::stoull(errors.substr(at + key.size()));
}

TEST(CpuMenu, TheMenuBoutIsTheCpuAtTheChosenLevelWithTheLoggedSeed) {
  const std::vector<std::string> args = {"--frames", "900", "--trace", "-"};
  std::vector<std::string> seeded = args;
  seeded.insert(seeded.end(), {"--cpu-seed", "7"});
  auto menu = testing::RunGame(ToBout(kCpuMenuX, kCpuMenuY, kFourthStarX, kStarRowY), seeded);
  ASSERT_EQ(menu.status, 0) << menu.errors;
  ASSERT_EQ(menu.lines.size(), 900u);
  EXPECT_NE(menu.errors.find("player 2 at level 4, seed 7"), std::string::npos) << menu.errors;
  // On player 2's turn the loadout is versus's, player 2's record edited.
  EXPECT_EQ(JsonField(menu.lines[10], "playMode"), "2");
  EXPECT_EQ(JsonField(JsonField(menu.lines[10], "loadout"), "selecting"), "2");
  EXPECT_EQ(JsonField(menu.lines[11], "screen"), "3");

  // The same weapons in a versus bout with player 2 under the CPU at level
  // 4 and seed 7 from the command line: the same bout, tick for tick.
  std::vector<std::string> commandLine = args;
  commandLine.insert(commandLine.end(), {"--cpu", "2:4:7"});
  auto versus = testing::RunGame(ToBout(499, 136, 100, 100), commandLine);
  ASSERT_EQ(versus.status, 0) << versus.errors;
  EXPECT_TRUE(FromTick(menu.lines, 12) == FromTick(versus.lines, 12));
  // The CPU did play: player 2 moved.
  EXPECT_NE(JsonField(JsonField(menu.lines.back(), "p2"), "x"),
            JsonField(JsonField(menu.lines[11], "p2"), "x"));

  // Another level is another bout.
  auto level1 = testing::RunGame(ToBout(kCpuMenuX, kCpuMenuY, 215, kStarRowY), seeded);
  EXPECT_NE(level1.errors.find("player 2 at level 1, seed 7"), std::string::npos) << level1.errors;
  EXPECT_FALSE(FromTick(level1.lines, 12) == FromTick(menu.lines, 12));
}

TEST(CpuMenu, AClockSeedIsLoggedAndRepeatsTheBout) {
  const std::string replay = ToBout(kCpuMenuX, kCpuMenuY, 0, 0);
  const std::vector<std::string> args = {"--frames", "700", "--trace", "-"};
  auto first = testing::RunGame(replay, args);
  ASSERT_EQ(first.status, 0) << first.errors;
  const uint64_t seed = LoggedSeed(first.errors);
  ASSERT_NE(first.errors.find("level 3"), std::string::npos) << "level 3 is the default: " << first.errors;
  std::vector<std::string> again = args;
  again.insert(again.end(), {"--cpu-seed", std::to_string(seed)});
  auto second = testing::RunGame(replay, again);
  ASSERT_EQ(second.status, 0) << second.errors;
  EXPECT_EQ(LoggedSeed(second.errors), seed);
  EXPECT_TRUE(first.lines == second.lines);

  auto bad = testing::RunGame("", {"--cpu-seed", "x", "--frames", "1"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.errors.find("--cpu-seed"), std::string::npos);
}

TEST(CpuMenu, OneClickGivesTheCpuARandomWeaponAndStarts) {
  // Player 1 takes the knife; then, still on player 1's turn, the random button.
  const std::string replay =
      Click(2, 50, 150) + Click(4, kCpuMenuX, kCpuMenuY) + Click(6, 520, 40) + Click(8, 530, 455);
  std::vector<std::string> weapons;
  for (const char* seed : {"1", "2", "3", "4", "5", "6"}) {
    auto run = testing::RunGame(replay, {"--frames", "10", "--trace", "-", "--cpu-seed", seed});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string& line = run.lines[7];
    EXPECT_EQ(JsonField(line, "screen"), "3") << seed;
    EXPECT_EQ(JsonField(JsonField(JsonField(line, "p1"), "weapon"), "category"), "3") << seed;
    weapons.push_back(JsonField(JsonField(line, "p2"), "weapon"));
  }
  // Not always the same one.
  EXPECT_NE(std::count(weapons.begin(), weapons.end(), weapons[0]), static_cast<long>(weapons.size()));
  // Outside a CPU bout the same place is no button.
  const std::string versus = Click(2, 50, 150) + Click(4, 499, 136) + Click(8, 530, 455);
  auto run = testing::RunGame(versus, {"--frames", "10", "--trace", "-"});
  EXPECT_EQ(JsonField(run.lines[9], "screen"), "2");
}

}  // namespace
}  // namespace varnel
