// The program under faults of its surroundings, run for real: no audio
// device, no fonts, a missing or garbage save.dat or "2.ptcop", an
// unwritable folder. Each time the game goes on; only the music calls that
// fail sound a beep, one per call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::JsonField;

// Title menu, training, the first sword, then a bout: player 1 walks and
// strikes.
const std::string kTrainingBout = testing::ClickToBout(testing::BoutMode::Training, 2, 4, {6}) +
                                  "10 key Right down\n40 key Right up\n45 key Z down\n50 key Z up\n";
constexpr int kBoutFrames = 80;

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// A folder holding a copy of the game and, when asked, the files it finds
// beside itself.
fs::path GameCopy(const std::string& name, bool withSave, bool withTune) {
  fs::path dir = testing::TempDir(name);
  fs::path built = fs::path(VARNEL_EXE).parent_path();
  fs::copy_file(VARNEL_EXE, dir / "varnel");
  if (withSave) fs::copy_file(built / "save.dat", dir / "save.dat");
  if (withTune) fs::copy_file(built / "2.ptcop", dir / "2.ptcop");
  return dir;
}

int TotalBeeps(const testing::GameRun& run) {
  int n = 0;
  for (const std::string& l : run.lines) n += std::stoi(JsonField(l, "beeps"));
  return n;
}

// The bout ran: the battle screen was entered and player 1 walked.
void ExpectBoutRan(const testing::GameRun& run) {
  ASSERT_EQ(run.lines.size(), static_cast<size_t>(kBoutFrames)) << run.errors;
  EXPECT_EQ(JsonField(run.lines[5], "screen"), "3");
  EXPECT_EQ(JsonField(run.lines.back(), "screen"), "3");
  EXPECT_NE(JsonField(JsonField(run.lines[8], "p1"), "x"), JsonField(JsonField(run.lines[39], "p1"), "x"));
}

TEST(Fault, NoAudioDeviceTheGameRunsSilentAndEachFailedMusicCallBeeps) {
  // In a window (headless would pick the dummy audio driver itself), on the
  // dummy display, with an audio driver that does not exist.
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "nonexistent");
  auto run = testing::RunGame(kTrainingBout, {"--frames", std::to_string(kBoutFrames), "--trace", "-"}, "",
                              /*headless=*/false);
  ASSERT_EQ(run.status, 0) << run.errors;
  ExpectBoutRan(run);
  // Starting the player and loading the tune both fail: two beeps at
  // start-up; starting the tune for the bout is not looked at.
  EXPECT_EQ(JsonField(run.lines[0], "beeps"), "2");
  EXPECT_EQ(TotalBeeps(run), 2);
  for (const std::string& l : run.lines) EXPECT_EQ(JsonField(l, "music"), "\"none\"");
}

TEST(Fault, NoFontsTheGameRunsTheSameWithoutTextAndSaysSo) {
  fs::path dir = testing::TempDir("nofonts");
  std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  std::string withText = (dir / "with.png").string(), without = (dir / "without.png").string();
  auto args = [](const std::string& shot) {
    return std::vector<std::string>{"--frames",  std::to_string(kBoutFrames), "--trace", "-", "--screenshot",
                                    "60:" + shot};
  };
  auto normal = testing::RunGame(kTrainingBout, args(withText));
  testing::GameRun bare;
  {
    ScopedEnv fonts("FONTCONFIG_FILE", (dir / "fonts.conf").string());
    bare = testing::RunGame(kTrainingBout, args(without));
  }
  ASSERT_EQ(bare.status, 0) << bare.errors;
  ExpectBoutRan(bare);
  EXPECT_NE(bare.errors.find("font"), std::string::npos) << bare.errors;
  EXPECT_EQ(normal.errors.find("font"), std::string::npos) << normal.errors;
  // Text changes nothing in the game, only the picture (the status lines).
  EXPECT_EQ(bare.lines, normal.lines);
  std::ifstream a(withText, std::ios::binary), b(without, std::ios::binary);
  std::string pa((std::istreambuf_iterator<char>(a)), {}), pb((std::istreambuf_iterator<char>(b)), {});
  ASSERT_FALSE(pa.empty());
  ASSERT_FALSE(pb.empty());
  EXPECT_NE(pa, pb);
}

// save.dat beside the executable missing or garbage: start-up runs on, and
// the sword limit is usable. Four clicks on Next in the sword category wrap
// the index back to 0 under the delivered limit 3; garbage reads as 0, which
// keeps the first sword.
TEST(Fault, MissingOrGarbageSaveFileLeavesUsableLimits) {
  struct Case {
    const char* name;
    bool present;
    std::string contents;
    const char* indexAfterTwo;
    const char* indexAfterFour;
    const char* message;
  } cases[] = {
      {"missing", false, "", "2", "0", "not found"},
      {"garbage", true, std::string("\x00\xff\xfe\x81\r\nthree\n\x83\x41\x83\x42\n-\n$\n", 21), "0", "0", ""},
      {"short", true, "0\n3\n", "2", "0", "lines"},
  };
  const std::string replay =
      testing::ClickToBout(testing::BoutMode::Training, 2, 4) +
      "6 mouse down left 430 176\n7 mouse down left 430 176\n"
      "8 mouse down left 430 176\n9 mouse down left 430 176\n";
  for (const Case& c : cases) {
    fs::path dir = GameCopy(std::string("save-") + c.name, false, true);
    if (c.present) std::ofstream(dir / "save.dat", std::ios::binary) << c.contents;
    auto run = testing::RunGameAt((dir / "varnel").string(), replay, {"--frames", "10", "--trace", "-"});
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.errors;
    ASSERT_EQ(run.lines.size(), 10u) << c.name;
    EXPECT_EQ(JsonField(run.lines[4], "screen"), "2") << c.name;
    auto index = [&](int frame) {
      return JsonField(JsonField(JsonField(run.lines[frame - 1], "loadout"), "p1"), "index");
    };
    EXPECT_EQ(index(7), c.indexAfterTwo) << c.name;
    EXPECT_EQ(index(9), c.indexAfterFour) << c.name;
    EXPECT_EQ(TotalBeeps(run), 0) << c.name;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.name << ": " << run.errors;
  }
}

// "2.ptcop" is looked for in the current directory: from another one, or
// with garbage in its place, one beep at start-up and no music, and the
// game goes on into the bout with no more beeps.
TEST(Fault, MissingOrGarbageTuneBeepsOnceAndTheGameRunsWithoutMusic) {
  for (bool garbage : {false, true}) {
    fs::path dir = testing::TempDir(garbage ? "tune-garbage" : "tune-missing");
    if (garbage)
      std::ofstream(dir / "2.ptcop", std::ios::binary)
          << std::string("PTNOISE-\x01\x02\x03", 11) << std::string(3000, '\x7f');
    auto run = testing::RunGame(kTrainingBout, {"--frames", std::to_string(kBoutFrames), "--trace", "-"},
                                dir.string());
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectBoutRan(run);
    EXPECT_EQ(JsonField(run.lines[0], "beeps"), "1") << garbage;
    EXPECT_EQ(TotalBeeps(run), 1) << garbage;
    EXPECT_EQ(JsonField(run.lines.back(), "music"), "\"none\"") << garbage;
  }
}

// A read-only folder for the game and its files, and outputs that cannot be
// written: the game still plays its bout; the outputs are reported, and the
// exit status says they were lost.
TEST(Fault, UnwritableFolderAndOutputsLeaveTheGameRunning) {
  fs::path dir = GameCopy("readonly", true, true);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  std::string nowhere = (dir / "no-such-folder").string();
  auto run = testing::RunGameAt((dir / "varnel").string(), kTrainingBout,
                                {"--frames", std::to_string(kBoutFrames), "--trace", "-", "--record",
                                 nowhere + "/rec.txt", "--screenshot", "30:" + nowhere + "/shot.png"},
                                dir.string());
  fs::permissions(dir, fs::perms::owner_all);
  // The run goes to its end, and then says that outputs were lost.
  ASSERT_EQ(run.status, 5) << run.errors;
  ExpectBoutRan(run);
  EXPECT_EQ(TotalBeeps(run), 0);
  EXPECT_EQ(JsonField(run.lines.back(), "music"), "\"playing\"");
  EXPECT_NE(run.errors.find("cannot write the recording"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("cannot write the screenshot"), std::string::npos) << run.errors;
  // Nothing was written beside the executable.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 3);
}

}  // namespace
}  // namespace varnel
