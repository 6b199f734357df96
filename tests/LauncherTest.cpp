// The README's first command: tools/run-game.sh started from the
// repository's root installs what is missing, builds and runs the game from
// the program's own folder, so the tune is found and a bout has music.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::JsonField;

TEST(Launcher, FromTheRepositoryRootABoutHasMusicAndNoBeep) {
  const fs::path root = VARNEL_SOURCE_DIR;
  const fs::path work = testing::TempDir("launcher");
  // Training from the title: the game menu, training, Start.
  std::ofstream(work / "bout.txt") << "2 mouse down left 100 150\n3 mouse up left 100 150\n"
                                      "5 mouse down left 507 312\n6 mouse up left 507 312\n"
                                      "8 mouse down left 320 455\n9 mouse up left 320 455\n";
  // File names relative to the root, as a player at the README would type them.
  const fs::path rel = fs::relative(work, root);
  ::setenv("BUILD_DIR", VARNEL_BINARY_DIR, 1);
  const std::string cmd = "cd " + testing::ShellQuote(root.string()) + " && ./tools/run-game.sh --headless" +
                          " --replay " + testing::ShellQuote((rel / "bout.txt").string()) + " --trace " +
                          testing::ShellQuote((rel / "trace.txt").string()) + " --frames 40 >" +
                          testing::ShellQuote((work / "out.txt").string()) + " 2>&1";
  const int status = std::system(cmd.c_str());
  ::unsetenv("BUILD_DIR");
  std::ifstream out(work / "out.txt");
  const std::string printed((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << printed;

  std::ifstream trace(work / "trace.txt");
  std::vector<std::string> lines;
  for (std::string l; std::getline(trace, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 40u) << printed;
  EXPECT_EQ(JsonField(lines.front(), "music"), "\"stopped\"");
  EXPECT_EQ(JsonField(lines.back(), "screen"), "3");
  EXPECT_EQ(JsonField(lines.back(), "music"), "\"playing\"");
  for (const std::string& l : lines) EXPECT_EQ(JsonField(l, "beeps"), "0") << l;
  EXPECT_EQ(printed.find("2.ptcop"), std::string::npos) << printed;
  fs::remove_all(work);
}

}  // namespace
}  // namespace varnel
