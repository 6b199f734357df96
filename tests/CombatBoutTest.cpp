// Whole versus bouts through the real binary: a replay clicks through the
// title and both loadouts, then plays the fight to a win for each side and to
// a draw; the trace shows the hit points, the falls and the cues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::JsonField;
using testing::RunGame;

// A replay written in battle frames: frame 1 is the first battle tick.
class BoutScript {
 public:
  // Loadout clicks for player 1 then player 2: a category button (x of its
  // centre) and the number of Next presses.
  BoutScript(int p1Category, int p1Next, int p2Category, int p2Next) {
    text_ = "0 pad attach\n";
    Click(100, 150);  // game menu
    Click(430, 130);  // versus
    Pick(p1Category, p1Next);
    Click(320, 455);  // player 2's turn
    Pick(p2Category, p2Next);
    // The last click starts the battle in the tick it is delivered before.
    text_ += std::to_string(tick_) + " mouse down left 320 455\n";
    battleStart_ = tick_;
  }
  // An event line (without its tick) in battle frame `frame`.
  void At(int frame, const std::string& event) {
    text_ += std::to_string(battleStart_ + frame - 1) + " " + event + "\n";
  }
  int Tick(int frame) const { return battleStart_ + frame - 1; }
  const std::string& Text() const { return text_; }

  static constexpr int kSword = 120, kMagic = 320, kKnife = 520;

 private:
  void Click(int x, int y) {
    text_ += std::to_string(tick_) + " mouse down left " + std::to_string(x) + " " + std::to_string(y) + "\n";
    text_ +=
        std::to_string(tick_ + 1) + " mouse up left " + std::to_string(x) + " " + std::to_string(y) + "\n";
    tick_ += 3;
  }
  void Pick(int category, int next) {
    if (category != kSword) Click(category, 40);
    for (int i = 0; i < next; ++i) Click(430, 176);
  }
  std::string text_;
  int tick_ = 2;
  int battleStart_ = 0;
};

struct Trace {
  std::vector<std::string> lines;
  const std::string& Line(int tick) const { return lines.at(tick - 1); }
  std::string P(int tick, int player, const char* key) const {
    return JsonField(JsonField(Line(tick), player == 1 ? "p1" : "p2"), key);
  }
  int Hp(int tick, int player) const { return std::stoi(P(tick, player, "hp")); }
  // Cue names over all lines, in order.
  std::vector<std::string> Cues(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
      std::string cues = JsonField(l, "cues");
      for (size_t at = cues.find('"' + name + '"'); at != std::string::npos;
           at = cues.find('"' + name + '"', at + 1))
        out.push_back(name);
    }
    return out;
  }
};

Trace RunBout(const BoutScript& script, int frames) {
  auto run = RunGame(script.Text(), {"--frames", std::to_string(frames), "--trace", "-"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.lines.size(), static_cast<size_t>(frames));
  return Trace{run.lines};
}

// Both walk in to 70 pixels apart, then one side holds attack with the knife
// and the other stands: seven stabs of 150 end it at -50.
TEST(CombatBout, KnifeWinsForEitherSide) {
  for (int winner : {1, 2}) {
    SCOPED_TRACE(winner);
    BoutScript s(winner == 1 ? BoutScript::kKnife : BoutScript::kSword, 0,
                 winner == 2 ? BoutScript::kKnife : BoutScript::kSword, 0);
    s.At(2, "key Right down");
    s.At(2, "pad axis 0 -32768");
    s.At(134, "key Right up");
    s.At(134, "pad axis 0 0");
    s.At(150, winner == 1 ? "key Z down" : "pad button 0 down");
    s.At(410, winner == 1 ? "key Z up" : "pad button 0 up");
    const int frames = s.Tick(480);
    Trace t = RunBout(s, frames);
    ASSERT_FALSE(t.lines.empty());
    const int loser = 3 - winner;
    ASSERT_EQ(JsonField(t.Line(s.Tick(1)), "screen"), "3");
    EXPECT_EQ(t.Hp(s.Tick(149), loser), 1000);
    EXPECT_EQ(t.Hp(frames, loser), -50);
    EXPECT_EQ(t.Hp(frames, winner), 1000);
    EXPECT_EQ(t.P(frames, loser, "fallen"), "true");
    EXPECT_EQ(t.P(frames, winner, "fallen"), "false");
    EXPECT_EQ(JsonField(t.Line(frames), "boutOver"), "true");
    EXPECT_EQ(t.Cues("Hit").size(), 7u);
    EXPECT_TRUE(t.Cues("MagicHit").empty());
    // The first stab lands in frame 10 of the first attack.
    EXPECT_EQ(t.Hp(s.Tick(158), loser), 1000);
    EXPECT_EQ(t.Hp(s.Tick(159), loser), 850);
  }
}

// Both carry レヴァンティン (power 9, size 10). Player 1 brings player 2
// down to 10 with nine downward attacks (slash 90 and shot 20 each), then
// player 2 does the same to player 1. Apart at 154 pixels, player 2's shot
// and player 1's neutral slash, which reaches that far while player 2's does
// not, land in the same frame: both fall in one advance.
TEST(CombatBout, SlashAndShotInTheSameFrameIsADraw) {
  BoutScript s(BoutScript::kMagic, 2, BoutScript::kMagic, 2);
  s.At(2, "key Right down");
  s.At(2, "pad axis 0 -32768");
  s.At(87, "key Right up");
  s.At(87, "pad axis 0 0");
  s.At(110, "key Down down");
  s.At(110, "key Z down");
  s.At(785, "key Z up");
  s.At(785, "key Down up");
  s.At(850, "pad axis 1 32767");
  s.At(850, "pad button 0 down");
  s.At(1527, "pad button 0 up");
  s.At(1527, "pad axis 1 0");
  s.At(1600, "pad axis 0 32767");  // player 2 steps back
  s.At(1627, "pad axis 0 0");
  s.At(1660, "pad axis 1 32767");
  s.At(1660, "pad button 0 down");
  s.At(1661, "pad axis 1 0");
  s.At(1661, "pad button 0 up");
  s.At(1682, "key Z down");
  s.At(1683, "key Z up");
  const int frames = s.Tick(1720);
  Trace t = RunBout(s, frames);
  ASSERT_FALSE(t.lines.empty());
  EXPECT_EQ(std::stod(t.P(s.Tick(100), 2, "x")) - std::stod(t.P(s.Tick(100), 1, "x")), 100);
  EXPECT_EQ(t.Hp(s.Tick(840), 2), 10);
  EXPECT_EQ(t.Hp(s.Tick(840), 1), 1000);
  EXPECT_EQ(t.Hp(s.Tick(1650), 1), 10);
  EXPECT_EQ(std::stod(t.P(s.Tick(1650), 2, "x")) - std::stod(t.P(s.Tick(1650), 1, "x")), 154);
  const int fall = s.Tick(1696);
  EXPECT_EQ(t.P(fall - 1, 1, "fallen"), "false");
  EXPECT_EQ(t.P(fall - 1, 2, "fallen"), "false");
  EXPECT_EQ(t.Hp(fall, 1), 10 - 20);
  EXPECT_EQ(t.Hp(fall, 2), 10 - 63);
  EXPECT_EQ(t.P(fall, 1, "fallen"), "true");
  EXPECT_EQ(t.P(fall, 2, "fallen"), "true");
  EXPECT_EQ(JsonField(t.Line(fall + 1), "boutOver"), "true");
  EXPECT_EQ(t.Cues("Hit").size(), 19u);
  EXPECT_EQ(t.Cues("MagicHit").size(), 19u);
}

}  // namespace
}  // namespace varnel
