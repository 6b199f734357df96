// The player's gamecontrollerdb.txt sifted before SDL sees it: well-formed
// lines of this system only, each pad once, a bound on the count, and one
// line saying what was skipped; through the real program, a garbage file
// and one far too long are said at start.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/ControllerMappings.h"
#include "support/RunGame.h"

namespace varnel::platform {
namespace {

std::string Guid(int n) {
  char guid[40];
  std::snprintf(guid, sizeof guid, "03000000%08x0000%012x", n, n);
  return guid;
}

std::string Mapping(int n, const std::string& name, const std::string& system = "Linux") {
  return Guid(n) + "," + name + ",a:b0,b:b1,leftx:a0,lefty:a1~,dpup:h0.1,-lefty:-a1,platform:" + system + ",";
}

TEST(ControllerMappings, OnlyWellFormedLinesOfThisSystemAreKeptEachPadOnce) {
  const std::string text = "# mine\n\n" + Mapping(1, "One") + "\r\n" + Mapping(2, "Two", "Windows") + "\n" +
                           Mapping(3, "Three", "linux") + "\n" + Mapping(1, "One again") + "\n";
  ControllerMappings m = ControllerMappings::Sift(text, "Linux");
  ASSERT_EQ(m.kept.size(), 2u);
  EXPECT_EQ(m.kept[0], Mapping(3, "Three", "linux"));
  EXPECT_EQ(m.kept[1], Mapping(1, "One again"));  // the last line of a pad wins
  EXPECT_EQ(m.otherSystems, 1u);
  EXPECT_EQ(m.repeated, 1u);
  EXPECT_EQ(m.malformed, 0u);
  EXPECT_NE(m.Report("db.txt").find("1 for a pad a later line maps again"), std::string::npos);

  // Lines that are no mapping, each alone in a file.
  const std::string bad[] = {
      "garbage",
      "0300000000000000000000000000000,Short guid,a:b0,platform:Linux,",
      "g3000000000000000000000000000000,Not hex,a:b0,platform:Linux,",
      Guid(4) + ",,a:b0,platform:Linux,",              // no name
      Guid(4) + ",Pad,platform:Linux,",                // no control
      Guid(4) + ",Pad,a:q0,platform:Linux,",           // no such binding
      Guid(4) + ",Pad,frobnicate:b0,platform:Linux,",  // no such element
      Guid(4) + ",Pad,a:b0,,b:b1,platform:Linux,",     // an empty field inside
      Guid(4) + ",Pad,a:b0,platform:,",                // no system named
      Guid(4) + ",Pad,a:h0,platform:Linux,",           // a hat without its bit
      Guid(4) + ",Pad,a:b12345,platform:Linux,",       // not a number of a control
  };
  for (const std::string& line : bad) {
    ControllerMappings one = ControllerMappings::Sift("# x\n" + line + "\n", "Linux");
    EXPECT_TRUE(one.kept.empty()) << line;
    EXPECT_EQ(one.malformed, 1u) << line;
    EXPECT_EQ(one.firstMalformedLine, 2) << line;
    EXPECT_NE(one.Report("db.txt").find(
                  "db.txt: 0 pad mappings used; skipped 1 line that is no mapping (the first: line 2)"),
              std::string::npos)
        << one.Report("db.txt");
  }
  // A file of other systems' pads only, and an empty one.
  EXPECT_NE(ControllerMappings::Sift(Mapping(5, "Mac", "Mac OS X"), "Linux")
                .Report("db.txt")
                .find("1 for other systems"),
            std::string::npos);
  EXPECT_EQ(ControllerMappings::Sift("# nothing\n", "Linux").Report("db.txt"), "");
  EXPECT_EQ(ControllerMappings::Sift(Mapping(6, "Fine"), "Linux").Report("db.txt"), "");
}

TEST(ControllerMappings, AtMostTheLimitIsKept) {
  std::string text;
  for (int i = 0; i < int(ControllerMappings::kMaxMappings) + 10; ++i) text += Mapping(i, "Pad") + "\n";
  ControllerMappings m = ControllerMappings::Sift(text, "Linux");
  EXPECT_EQ(m.kept.size(), ControllerMappings::kMaxMappings);
  EXPECT_EQ(m.overLimit, 10u);
  EXPECT_EQ(m.kept.back(), Mapping(int(ControllerMappings::kMaxMappings) - 1, "Pad"));
}

// The real program: garbage, and 30,000 mappings (SDL alone took seconds
// for that many), are said at start and the game runs on.
TEST(ControllerMappings, TheGameSaysAtStartWhatItSkipped) {
  const auto dir = testing::TempDir("pad-db");
  {
    std::ofstream out(dir / "gamecontrollerdb.txt", std::ios::binary);
    for (int i = 0; i < 1000; ++i) out << "\x01\xff garbage " << i << "\n";
  }
  auto run = testing::RunGame("", {"--config", dir.string(), "--frames", "3"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(
      run.errors.find("gamecontrollerdb.txt: 0 pad mappings used; skipped 1000 lines that are no mapping "
                      "(the first: line 1)"),
      std::string::npos)
      << run.errors;
  {
    std::ofstream out(dir / "gamecontrollerdb.txt", std::ios::binary);
    for (int i = 0; i < 30000; ++i) out << Mapping(i, "Pad " + std::to_string(i)) << "\n";
  }
  run = testing::RunGame("", {"--config", dir.string(), "--frames", "3"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(
      run.errors.find("gamecontrollerdb.txt: 4096 pad mappings used; skipped 25904 past the first 4096"),
      std::string::npos)
      << run.errors;
}

}  // namespace
}  // namespace varnel::platform
