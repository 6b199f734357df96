// The title's panel in the real program: a name typed through text events
// (as an input method sends them) is applied and shown again, the cues of
// the title, and a run with no Japanese font at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/RunGame.h"

namespace varnel {
namespace {

using testing::JsonField;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opens the settings, types into the name box, applies, goes to the game
// menu and back (so the box shows the applied name), and takes a picture.
std::string NameScript(const std::string& typing) {
  return "1 mouse down left 150 360\n1 mouse up left 150 360\n"  // ConfigButton
         "2 mouse down left 450 115\n2 mouse up left 450 115\n"  // NameEdit
         + typing +
         "5 mouse down left 480 390\n5 mouse up left 480 390\n"  // SaveButton
         "6 mouse down left 50 150\n6 mouse up left 50 150\n"    // SingleButton
         "7 mouse down left 150 360\n7 mouse up left 150 360\n"  // ConfigButton
         "8 mouse move 300 250\n";
}

struct Shot {
  testing::GameRun run;
  std::string png;
};

Shot RunName(const std::string& typing, const std::filesystem::path& dir, const std::string& tag) {
  auto png = dir / (tag + ".png");
  Shot s;
  s.run = testing::RunGame(NameScript(typing),
                           {"--frames", "8", "--trace", "-", "--screenshot", "8:" + png.string()});
  s.png = ReadFile(png);
  return s;
}

TEST(TitleRun, ANameTypedAsTextEventsIsAppliedAndShownAgain) {
  auto dir = testing::TempDir("title-name");
  Shot edited = RunName("3 text 剣士\n4 key Backspace down\n4 key Backspace up\n", dir, "edited");
  Shot direct = RunName("3 text 剣\n", dir, "direct");
  Shot longer = RunName("3 text 剣士\n", dir, "longer");
  Shot empty = RunName("", dir, "empty");
  for (const Shot* s : {&edited, &direct, &longer, &empty}) {
    ASSERT_EQ(s->run.status, 0) << s->run.errors;
    ASSERT_FALSE(s->png.empty());
  }
  // Backspace took the whole of 士: the same picture as typing 剣 alone.
  EXPECT_EQ(edited.png, direct.png);
  EXPECT_NE(longer.png, direct.png);
  // An empty box applied shows the nameless swordsman's name.
  EXPECT_NE(empty.png, direct.png);
  EXPECT_NE(empty.png, longer.png);
  // OK on the image buttons and on applying; typing and the box are silent.
  const auto& lines = edited.run.lines;
  ASSERT_EQ(lines.size(), 8u);
  const char* cues[] = {"[\"OK\"]", "[]", "[]", "[]", "[\"OK\"]", "[\"OK\"]", "[\"OK\"]", "[]"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(JsonField(lines[i], "cues"), cues[i]) << i + 1;
  for (const auto& l : lines) EXPECT_EQ(JsonField(l, "screen"), "1");
  std::filesystem::remove_all(dir);
}

TEST(TitleRun, WithoutAnyJapaneseFontTheGameRunsWithoutTextAndSaysSo) {
  auto dir = testing::TempDir("title-nofont");
  std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const char* old = std::getenv("FONTCONFIG_FILE");
  std::string saved = old ? old : "";
  ::setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
  auto png = dir / "title.png";
  auto run =
      testing::RunGame(NameScript("3 text 剣士\n"), {"--frames", "8", "--screenshot", "8:" + png.string()});
  if (old)
    ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  else
    ::unsetenv("FONTCONFIG_FILE");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("no font with Japanese"), std::string::npos) << run.errors;
  EXPECT_TRUE(std::filesystem::exists(png));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace varnel
