// The settings page's display options through the real program: the
// language and player 2's colours change the screens at once, are kept in
// settings.ini and come back at the next start; the window scale is kept and
// read before the window opens, and --scale on the command line wins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

std::string Click(int tick, int x, int y) {
  return std::to_string(tick) + " mouse down left " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(tick + 1) + " mouse up left " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The title's CONFIG button, then the option rows' buttons on the settings page.
const std::string kIntoSettings = Click(2, 200, 370);
constexpr int kOptionX = 367 + 205, kLanguageY = 208 + 11, kColoursY = 320 + 11, kScaleY = 348 + 11;
// From the settings page: the game menu, versus, both loadouts: a bout from tick 29.
const std::string kIntoBout =
    Click(16, 100, 150) + Click(19, 430, 130) + Click(22, 320, 455) + Click(25, 320, 455);

struct Shots {
  testing::GameRun run;
  std::string settings, menu, bout;  // the screenshots' bytes
};

// The settings page (tick 14), the game menu (18) and a bout (45).
Shots Play(const fs::path& config, const std::string& clicks, const std::string& name) {
  const fs::path dir = testing::TempDir("display-shots-" + name);
  const std::string s = (dir / "s.png").string(), m = (dir / "m.png").string(), b = (dir / "b.png").string();
  Shots out;
  out.run = testing::RunGame(kIntoSettings + clicks + kIntoBout,
                             {"--config", config.string(), "--frames", "45", "--trace", "-", "--screenshot",
                              "14:" + s, "--screenshot", "18:" + m, "--screenshot", "45:" + b});
  EXPECT_EQ(out.run.status, 0) << out.run.errors;
  out.settings = ReadFile(s), out.menu = ReadFile(m), out.bout = ReadFile(b);
  EXPECT_FALSE(out.settings.empty());
  return out;
}

// Clicks in tick order before the way into the bout.
TEST(DisplayOptionsReplay, LanguageAndColoursShowAtOnceAndComeBackAtTheNextStart) {
  const Shots plain = Play(testing::TempDir("display-plain"), "", "plain");
  struct Case {
    const char* name;
    int y;
    const char* line;  // what settings.ini keeps
    bool textsChange, boutChanges;
  } cases[] = {
      {"language", kLanguageY, "language = en\n", true, true},
      {"colours", kColoursY, "player2_colours = own\n", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path config = testing::TempDir(std::string("display-") + c.name);
    const Shots changed = Play(config, Click(10, kOptionX, c.y), std::string(c.name) + "-changed");
    EXPECT_NE(ReadFile(config / "settings.ini").find(c.line), std::string::npos)
        << ReadFile(config / "settings.ini");
    // The page shows the choice at once.
    EXPECT_NE(changed.settings, plain.settings);
    EXPECT_EQ(changed.menu != plain.menu, c.textsChange);
    EXPECT_EQ(changed.bout != plain.bout, c.boutChanges);
    // The game itself plays the same (after the click's cue).
    ASSERT_EQ(changed.run.lines.size(), plain.run.lines.size());
    for (size_t i = 12; i < plain.run.lines.size(); ++i) EXPECT_EQ(changed.run.lines[i], plain.run.lines[i]);
    // The next start reads it: the same screens without touching the page.
    // (The settings page differs by the pointer resting on the button.)
    const Shots again = Play(config, "", std::string(c.name) + "-again");
    EXPECT_NE(again.settings, plain.settings);
    EXPECT_EQ(again.menu, changed.menu);
    EXPECT_EQ(again.bout, changed.bout);
    // A second click goes back: the screens of a game never changed.
    const Shots back = Play(config, Click(10, kOptionX, c.y), std::string(c.name) + "-back");
    EXPECT_EQ(back.menu, plain.menu);
    EXPECT_EQ(back.bout, plain.bout);
  }
}

TEST(DisplayOptionsReplay, TheScaleIsKeptAndReadAtTheNextStartUnlessTheCommandLineGivesOne) {
  const fs::path config = testing::TempDir("display-scale");
  auto run = [&](const std::string& replay, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--config", config.string(), "--frames", "12"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = testing::RunGame(replay, args);
    EXPECT_EQ(r.status, 0) << r.errors;
    return r;
  };
  // The first start at the default scale says nothing of it.
  auto first = run(kIntoSettings + Click(6, kOptionX, kScaleY), {});
  EXPECT_EQ(first.errors.find("window scale"), std::string::npos) << first.errors;
  EXPECT_NE(ReadFile(config / "settings.ini").find("scale = 2\n"), std::string::npos);
  auto next = run("", {});
  EXPECT_NE(next.errors.find("window scale 2, as settings.ini says"), std::string::npos) << next.errors;
  auto given = run("", {"--scale", "1"});
  EXPECT_EQ(given.errors.find("window scale"), std::string::npos) << given.errors;
  // Round the choices: 3, 4, auto, back to 1.
  for (const char* value : {"3", "4", "auto", "1"}) {
    SCOPED_TRACE(value);
    run(kIntoSettings + Click(6, kOptionX, kScaleY), {});
    EXPECT_NE(ReadFile(config / "settings.ini").find(std::string("scale = ") + value + "\n"),
              std::string::npos);
  }
  EXPECT_EQ(run("", {}).errors.find("window scale"), std::string::npos);
}

}  // namespace
}  // namespace varnel
