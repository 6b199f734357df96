// Fighters end to end: the real binary, headless, driven by replays from
// the title through the training loadout into a bout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::JsonField;
using testing::RunGame;

// Title → training → the first sword for player 1 → the bout, which starts
// in tick 8.
const std::string kIntoBattle =
    "2 mouse down left 100 150\n"
    "3 mouse up left 100 150\n"
    "5 mouse down left 507 312\n"
    "6 mouse up left 507 312\n"
    "8 mouse down left 320 455\n"
    "9 mouse up left 320 455\n";

double Field(const std::string& line, const char* fighter, const char* key) {
  return std::stod(JsonField(JsonField(line, fighter), key));
}

TEST(FighterReplay, JumpAndPadWalkThroughTheRealInputPaths) {
  const std::string replay = "0 pad attach\n" + kIntoBattle +
                             "12 key X down\n"
                             "12 pad axis 0 -32768\n"
                             "13 key X up\n"
                             "20 pad axis 0 0\n";
  auto run = RunGame(replay, {"--frames", "200", "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 200u);
  ASSERT_EQ(JsonField(run.lines[7], "screen"), "3");
  EXPECT_EQ(JsonField(run.lines[7], "sprites"), "16");
  // Ticks 12 to 19 walk player 2 forward (toward the left) by 0.2 × 8 a frame.
  EXPECT_NEAR(Field(run.lines[19], "p2", "x"), 540 - 8 * 1.6, 1e-9);
  EXPECT_EQ(Field(run.lines[40], "p2", "x"), Field(run.lines[19], "p2", "x"));
  // Player 1's jump, released after take-off: the sink stays 7.85 in single
  // precision, the top is 84 pixels up and the landing exact.
  double top = 297;
  int landed = 0;
  for (int i = 11; i < 200 && !landed; ++i) {
    const std::string& line = run.lines[i];
    EXPECT_EQ(JsonField(JsonField(line, "p1"), "jumpSink"), "7.8499999046325684") << line;
    top = std::min(top, Field(line, "p1", "y"));
    if (JsonField(JsonField(line, "p1"), "jumpState") == "0") landed = i;
  }
  ASSERT_GT(landed, 0);
  EXPECT_EQ(JsonField(JsonField(run.lines[landed], "p1"), "y"), "297");
  EXPECT_EQ(std::lround(297 - top), 84);
  EXPECT_EQ(Field(run.lines[199], "p1", "x"), 100);
}

TEST(FighterReplay, WithoutAPadPlayerTwoStandsAndEscapeEndsTheBout) {
  const std::string replay = kIntoBattle +
                             "12 pad axis 0 -32768\n"
                             "12 key Right down\n"
                             "30 key Escape down\n";
  auto run = RunGame(replay, {"--frames", "31", "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 31u);
  for (int i = 7; i < 29; ++i) {
    EXPECT_EQ(JsonField(JsonField(run.lines[i], "p2"), "x"), "540");
    EXPECT_EQ(JsonField(JsonField(run.lines[i], "p2"), "walkFrame"), "0");
  }
  EXPECT_NEAR(Field(run.lines[28], "p1", "x"), 100 + 18 * 1.6, 1e-9);
  EXPECT_EQ(JsonField(run.lines[29], "screen"), "1");
  EXPECT_EQ(JsonField(run.lines[29], "p1"), "null");
  EXPECT_EQ(JsonField(run.lines[29], "sprites"), "0");
}

}  // namespace
}  // namespace varnel
