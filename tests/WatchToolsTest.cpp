// The training tools' hit boxes and input display while watching a replay,
// through the real program: F1 and F3 show them as the training screen
// draws them for the same state (also after a jump back), pressed again
// they go, and showing them changes no state.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "replay/ReplayStore.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::Click;
using testing::JsonField;

std::string Press(int t, const std::string& key) {
  return std::to_string(t) + " key " + key + " down\n" + std::to_string(t + 1) + " key " + key + " up\n";
}

// The rows above the bottom lines, where the watcher says where it is and
// training its pause: the bout, its status and the tools.
constexpr int kComparedRows = 440;

struct Picture {
  std::vector<uint32_t> pixels;  // 640 x kComparedRows, XRGB
  bool operator==(const Picture&) const = default;
};

Picture Load(const fs::path& png) {
  Picture picture;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  EXPECT_NE(loaded, nullptr) << png << ": " << IMG_GetError();
  if (!loaded) return picture;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(loaded);
  picture.pixels.resize(640 * kComparedRows);
  for (int y = 0; y < kComparedRows; ++y)
    std::memcpy(&picture.pixels[y * 640], static_cast<const uint8_t*>(s->pixels) + y * s->pitch, 640 * 4);
  SDL_FreeSurface(s);
  return picture;
}

int Differing(const Picture& a, const Picture& b) {
  int n = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
    n += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
  return n;
}

struct WatchToolsTest : ::testing::Test {
  fs::path dir = testing::TempDir("watch-tools");
  std::string savedHome = testing::TestDataHome();
  WatchToolsTest() { testing::TestDataHome() = (dir / "data").string(); }
  ~WatchToolsTest() override { testing::TestDataHome() = savedHome; }

  // Runs the game, with a screenshot at each of `shots` ticks (named by
  // `name` and the tick); the trace's lines.
  std::vector<std::string> Run(const std::string& script, std::vector<std::string> args,
                               const std::string& name, const std::vector<int>& shots) {
    args.insert(args.end(), {"--trace", "-"});
    for (int t : shots)
      args.insert(args.end(), {"--screenshot", std::to_string(t) + ":" + Shot(name, t).string()});
    testing::GameRun run = testing::RunGame(testing::InTickOrder(script), args);
    EXPECT_EQ(run.status, 0) << name << ": " << run.errors;
    return run.lines;
  }
  fs::path Shot(const std::string& name, int tick) {
    return dir / (name + "-" + std::to_string(tick) + ".png");
  }
};

TEST_F(WatchToolsTest, TheWatchersHitBoxesAndInputDisplayAreTrainingsOwn) {
  // Training with the hit boxes and the input display on: player 1 walks up
  // to the dummy, strikes, strikes high and low, jumps; the first step is
  // tick 8's, so step k shows at tick k + 7.
  std::string training = "0 pad attach\n" + testing::ClickToBout(testing::BoutMode::Training, 2, 4, {8}) +
                         Press(10, "F1") + Press(10, "F3") + "12 key Right down\n150 key Right up\n";
  for (int t = 160; t < 300; t += 9) training += Press(t, t % 3 == 0 ? "Z" : "X");
  training += "200 key Up down\n230 key Up up\n250 key Down down\n280 key Down up\n";
  training += "620 key Escape down\n621 key Escape up\n";
  struct Pair {
    int step;       // the bout's step shown
    int watchTick;  // the watcher's tick showing it
  };
  // Straight on; and after Left at tick 400 (back 5 s, then one step).
  const Pair pairs[] = {{133, 133}, {176, 176}, {206, 206}, {100, 400}};
  std::vector<int> trainingShots;
  for (const Pair& p : pairs) trainingShots.push_back(p.step + 7);
  Run(training, {"--frames", "630"}, "training", trainingShots);
  std::vector<fs::path> files = replay::ReplayStore(dir / "data" / "varnel" / "replays").Files();
  ASSERT_EQ(files.size(), 1u);

  // Watched plainly; with F1 and F3 pressed at the start and again (off) at
  // tick 410.
  const std::string moves = Press(400, "Left");
  const std::string tools = Press(1, "F1") + Press(1, "F3") + moves + Press(410, "F1") + Press(410, "F3");
  std::vector<int> watchShots = {420};
  for (const Pair& p : pairs) watchShots.push_back(p.watchTick);
  const std::vector<std::string> watchArgs = {"--watch", files[0].string(), "--frames", "430"};
  std::vector<std::string> plain = Run(moves, watchArgs, "plain", watchShots);
  std::vector<std::string> shown = Run(tools, watchArgs, "tools", watchShots);

  for (const Pair& p : pairs) {
    SCOPED_TRACE("step " + std::to_string(p.step));
    Picture want = Load(Shot("training", p.step + 7)), got = Load(Shot("tools", p.watchTick));
    EXPECT_EQ(Differing(got, want), 0);
    // The tools are there: the plain watch differs where they are drawn.
    EXPECT_GT(Differing(got, Load(Shot("plain", p.watchTick))), 200);
  }
  // Off again: the plain picture.
  EXPECT_EQ(Differing(Load(Shot("tools", 420)), Load(Shot("plain", 420))), 0);

  // Showing them changed no state: every line's hash and fighters are the
  // plain watch's; the trace's `training` key says what is shown.
  ASSERT_EQ(shown.size(), plain.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    ASSERT_EQ(JsonField(shown[i], "hash"), JsonField(plain[i], "hash")) << "tick " << i + 1;
    ASSERT_EQ(JsonField(shown[i], "p1"), JsonField(plain[i], "p1")) << "tick " << i + 1;
  }
  const std::string on = JsonField(shown[205], "training"), off = JsonField(plain[205], "training");
  EXPECT_EQ(JsonField(on, "hitBoxes"), "true");
  EXPECT_EQ(JsonField(on, "inputs"), "true");
  EXPECT_EQ(JsonField(off, "hitBoxes"), "false");
  EXPECT_EQ(JsonField(on, "controls"), JsonField(off, "controls"));
  EXPECT_EQ(JsonField(JsonField(shown[415], "training"), "hitBoxes"), "false");
}

TEST_F(WatchToolsTest, AVersusReplayShowsTheToolsToo) {
  // A versus bout (sword against sword) with both players moving; watched
  // with F1 and F3 the boxes and both players' inputs show, the states do not
  // change.
  std::string bout = "0 pad attach\n" + testing::ClickToBout(testing::BoutMode::Versus, 2, 4, {8}) +
                     Click(10, 319, 455) + "20 key Right down\n20 pad axis 0 -32767\n90 key Right up\n" +
                     "95 pad axis 0 0\n" + Press(100, "Z") + "104 pad button 0 down\n106 pad button 0 up\n" +
                     "130 key Escape down\n131 key Escape up\n";
  Run(bout, {"--frames", "140"}, "versus", {});
  std::vector<fs::path> files = replay::ReplayStore(dir / "data" / "varnel" / "replays").Files();
  ASSERT_EQ(files.size(), 1u);
  const std::vector<std::string> args = {"--watch", files[0].string(), "--frames", "100"};
  std::vector<std::string> plain = Run("", args, "versus-plain", {95});
  std::vector<std::string> shown = Run(Press(1, "F1") + Press(1, "F3"), args, "versus-tools", {95});
  EXPECT_GT(Differing(Load(Shot("versus-tools", 95)), Load(Shot("versus-plain", 95))), 200);
  ASSERT_EQ(shown.size(), plain.size());
  for (size_t i = 0; i < shown.size(); ++i)
    ASSERT_EQ(JsonField(shown[i], "hash"), JsonField(plain[i], "hash")) << "tick " << i + 1;
  EXPECT_EQ(JsonField(JsonField(shown[94], "training"), "hitBoxes"), "true");
}

}  // namespace
}  // namespace varnel
