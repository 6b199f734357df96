// The short soak: 20,000 ticks of seeded random play through the real
// program, headless. The long one (a million ticks or more, under the
// sanitizers) uses the same generator: tools/soak.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SoakScript.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::JsonField;

TEST(Soak, TheGeneratorGivesTheSameReplayForTheSameSeed) {
  EXPECT_EQ(soak::MakeSoakReplay(7, 3000), soak::MakeSoakReplay(7, 3000));
  EXPECT_NE(soak::MakeSoakReplay(7, 3000), soak::MakeSoakReplay(8, 3000));
}

TEST(Soak, TwentyThousandTicksWanderEverywhereAndEndNormally) {
  constexpr int kTicks = 20000;
  soak::SoakSummary planned;
  std::string replay = soak::MakeSoakReplay(1, kTicks, &planned);
  // What the generator meant to cover.
  EXPECT_GT(planned.bouts[1], 0);
  EXPECT_GT(planned.bouts[2], 0);
  EXPECT_EQ(planned.weapons.size(), 8u);
  EXPECT_GT(planned.padAttachedInBout, 0);
  EXPECT_GT(planned.padDetachedInBout, 0);
  EXPECT_GT(planned.focusLostInBout, 0);
  EXPECT_GT(planned.loadoutBacks, 0);

  auto run = testing::RunGame(replay, {"--frames", std::to_string(kTicks), "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.errors;
  // Every tick traced: the end button was never hit by accident.
  ASSERT_EQ(run.lines.size(), static_cast<size_t>(kTicks));
  EXPECT_EQ(JsonField(run.lines.back(), "frame"), std::to_string(kTicks));

  // What the real program went through, from its trace.
  int bouts[3] = {0, 0, 0}, results = 0, maxSprites = 0;
  std::set<std::string> weapons, screens;
  std::string lastScreen;
  bool lastOver = false;
  for (const std::string& l : run.lines) {
    std::string screen = JsonField(l, "screen");
    bool over = JsonField(l, "boutOver") == "true";
    int sprites = std::stoi(JsonField(l, "sprites"));
    screens.insert(screen);
    if (screen == "3" && lastScreen != "3") ++bouts[std::stoi(JsonField(l, "playMode"))];
    if (screen == "3") {
      weapons.insert(JsonField(JsonField(JsonField(l, "p1"), "weapon"), "name"));
      weapons.insert(JsonField(JsonField(JsonField(l, "p2"), "weapon"), "name"));
      if (over && !lastOver) ++results;
      maxSprites = std::max(maxSprites, sprites);
    } else {
      EXPECT_EQ(sprites, 0) << l;  // leaving a bout frees its whole tree
    }
    lastScreen = screen;
    lastOver = over;
  }
  EXPECT_EQ(screens, (std::set<std::string>{"1", "2", "3"}));
  // The generator's in-process game and the real program went the same way.
  EXPECT_EQ(bouts[1], planned.bouts[1]);
  EXPECT_EQ(bouts[2], planned.bouts[2]);
  EXPECT_EQ(results, planned.boutsOver);
  EXPECT_GT(results, 0);
  EXPECT_EQ(weapons.size(), 8u);
  // Two fighters of eight sprites each, their effects and a few shots.
  EXPECT_LT(maxSprites, 40);
}

}  // namespace
}  // namespace varnel
