// The pieces of an online bout's end: the result's keys and its line, the
// bout's trace lines kept in memory within their bound, and the files a
// desync leaves (both written, or a clear failure and nothing else).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/BoutTraceLines.h"
#include "app/DesyncFiles.h"
#include "app/RematchPrompt.h"
#include "replay/ReplayStore.h"
#include "support/RunGame.h"
#include "text/GameText.h"

namespace varnel {
namespace {

// Each case feeds the prompt one pair of key states per frame. A press counts only after a frame
// with that key up: R down in the first two frames gives no answer, while down, up, down gives
// true. When both go down together back wins, and later presses can't change an answer already
// given.
TEST(RematchPrompt, AFreshPressAnswersAndAKeyHeldFromTheBoutDoesNot) {
  struct Press {
    bool rematch, back;
  };
  // The answer has three states: true is a rematch, false is leaving, and nullopt means the player
  // hasn't chosen yet.
  struct Case {
    const char* what;
    std::vector<Press> frames;
    std::optional<bool> answer;
  } cases[] = {
      {"R held from the bout", {{true, false}, {true, false}}, std::nullopt},
      {"R let go and pressed", {{true, false}, {false, false}, {true, false}}, true},
      {"Space or Escape", {{false, false}, {false, true}}, false},
      {"both at once: back", {{false, false}, {true, true}}, false},
      {"the first answer stands", {{false, false}, {true, false}, {false, false}, {false, true}}, true},
  };
  for (const Case& c : cases) {
    // The prompt remembers earlier frames and its answer, so each case needs a new one.
    RematchPrompt prompt;
    for (const Press& p : c.frames) prompt.Keys(p.rematch, p.back);
    EXPECT_EQ(prompt.Answer(), c.answer) << c.what;
  }
}

TEST(RematchPrompt, TheLineSaysWhoWaitsForWhomInTheGamesLanguage) {
  struct Case {
    std::optional<bool> own, other;
    Language language;
    std::string line;
  } cases[] = {
      {std::nullopt, std::nullopt, Language::English, "R / Start again   Space / Esc leave"},
      {std::nullopt, true, Language::English, "Kei wants a rematch  R / Start again   Space / Esc leave"},
      {true, std::nullopt, Language::English, "Waiting for Kei to answer"},
      {true, std::nullopt, Language::Japanese, "Keiの返事を待っています"},
      {std::nullopt, true, Language::Japanese,
       "Keiが再戦を望んでいます  R / Start もう一度   Space / Esc 戻る"},
  };
  for (const Case& c : cases) {
    // Line takes no language argument; it reads the one set here, so the order of these two calls
    // matters.
    SetLanguage(c.language);
    EXPECT_EQ(RematchPrompt::Line(c.own, c.other, "Kei"), c.line);
  }
  SetLanguage(Language::English);
  EXPECT_EQ(RematchPrompt::Line(true, std::nullopt, ""), "Waiting for Nameless swordsman to answer");
  SetLanguage(Language::Japanese);
}

TEST(BoutTraceLines, TheNewestLinesAreKeptWithinTheBound) {
  BoutTraceLines lines;
  const std::string line(1000, 'x');
  // Each line is stored as 1002 bytes (a digit, 1000 x's, a newline), so this count overshoots the
  // bound by about 500 lines and forces old ones out.
  const size_t many = BoutTraceLines::kMaxBytes / 1000 + 500;
  // The leading digit sets neighbouring lines apart; without it the check on the last line
  // couldn't tell the newest from an older one.
  for (size_t i = 0; i < many; ++i) lines.Add(std::to_string(i % 10) + line);
  EXPECT_LT(lines.Count(), many);
  const std::string text = lines.Text();
  EXPECT_LE(text.size(), BoutTraceLines::kMaxBytes);
  // The lower limit guards against dropping too much: less than two 1002-byte lines of room may
  // stay unused.
  EXPECT_GT(text.size(), BoutTraceLines::kMaxBytes - 2000);
  // The last line added is the last one kept.
  EXPECT_EQ(text.substr(text.size() - line.size() - 2), std::to_string((many - 1) % 10) + line + "\n");
  lines.Clear();
  EXPECT_EQ(lines.Text(), "");
}

TEST(DesyncFiles, BothFilesAreWrittenOrTheFailureIsSaid) {
  const auto dir = testing::TempDir("desync-files");
  replay::BoutReplay bout;
  bout.header.mode = replay::ReplayMode::kOnline;
  bout.header.date = 1800000000;
  bout.ticks = 1;
  // One run of one tick for each player, in step with the tick count above.
  bout.runs[0] = bout.runs[1] = {replay::ControlRun{Controls{}, 1}};
  bout.marks = {1, 2};
  // The stem takes its time from this value, not from the replay header, whose date differs on
  // purpose.
  DesyncFiles files{dir / "config", "guest", 120, 1797609600};  // 2026-12-18 16:00:00 UTC
  EXPECT_EQ(files.Stem(), "desync-20261218-160000-tick120-guest");
  std::string error;
  // The folder "config" isn't created in this test, so Write has to make it. What it returns is
  // the full path without an extension; the replay and the trace add their own.
  auto stem = files.Write(bout, "{\"frame\":1}\n", &error);
  ASSERT_TRUE(stem) << error;
  EXPECT_EQ(*stem, dir / "config" / files.Stem());
  std::optional<replay::BoutReplay> back =
      replay::LoadReplayFile(dir / "config" / (files.Stem() + ".vrp"), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, bout);
  std::ifstream trace(dir / "config" / (files.Stem() + ".trace"));
  // getline strips the newline, so the comparison below leaves it out.
  std::string first;
  std::getline(trace, first);
  EXPECT_EQ(first, "{\"frame\":1}");

  // A folder that cannot be: a file stands where it would go.
  std::ofstream(dir / "blocked") << "x";
  // The second folder is the empty path, which must fail just as the blocked one does.
  for (const std::filesystem::path& folder : {dir / "blocked", std::filesystem::path()}) {
    DesyncFiles nowhere{folder, "host", 30, 0};
    // Cleared so that a message from the first folder can't pass for one from the second.
    error.clear();
    EXPECT_FALSE(nowhere.Write(bout, "", &error));
    EXPECT_FALSE(error.empty()) << folder;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace varnel
