// The command-line harness: options, replay files, traces, screenshots and
// the record/replay round trip, through the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Options.h"
#include "app/ReplayScript.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::JsonField;
using testing::TempDir;
using testing::RunGame;

TEST(Harness, HeadlessRunTracesEveryTickOnTheTitle) {
  auto run = RunGame("", {"--frames", "3", "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 3u);
  // Frames are numbered from 1 while the lines are indexed from 0, so the line at index 2 must say
  // frame 3.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(JsonField(run.lines[i], "frame"), std::to_string(i + 1));
    EXPECT_EQ(JsonField(run.lines[i], "screen"), "1");
    EXPECT_EQ(JsonField(run.lines[i], "p1"), "null");
  }
  // Keys appear in the documented order.
  const std::string& l = run.lines[0];
  const char* keys[] = {"frame",   "screen", "playMode", "boutOver", "loadout", "p1",    "p2",
                        "sprites", "cues",   "beeps",    "music",    "hash",    "paused"};
  // Each search starts where the previous key was found, so a key that is present but written too
  // early gives npos and fails like a missing one. The title suits this check because p1 is null
  // there and adds no nested keys that could match first.
  size_t at = 0;
  for (const char* k : keys) {
    size_t p = l.find(std::string("\"") + k + "\":", at);
    ASSERT_NE(p, std::string::npos) << k;
    at = p;
  }
}

TEST(Harness, BadOptionsAndMalformedReplaysStopBeforeStartUp) {
  struct Case {
    std::string replay;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"", {"--frobnicate"}, "--frobnicate"},
      {"", {"--frames"}, "--frames"},
      {"", {"--scale", "5"}, "--scale"},
      {"", {"--config"}, "--config needs a folder"},
      {"", {"--screenshot", "12"}, "--screenshot"},
      {"1 key Z down\n2 key Z sideways\n", {}, "replay line 2"},
      {"# fine\n\n3 mouse down left 10\n", {}, "replay line 3"},
      {"5 key Z down\n4 key Z up\n", {}, "replay line 2"},
      {"1 key NoSuchKey down\n", {}, "NoSuchKey"},
  };
  for (const Case& c : cases) {
    auto run = RunGame(c.replay, c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    // No output besides the error text shows that the refusal came before anything was run.
    EXPECT_TRUE(run.lines.empty());
  }
}

// Options that would spoil each other's files, or a watch that cannot be
// online, are refused before start-up naming both; the files are untouched.
TEST(Harness, OptionsThatSpoilEachOtherAreRefusedNamingBoth) {
  const fs::path dir = TempDir("option-clash");
  const std::string script = (dir / "script.txt").string();
  // This file does not exist while the clashing cases run, so two spellings of its path have to be
  // matched without a file on disk to compare.
  const std::string out = (dir / "out.txt").string();
  std::ofstream(script) << "5 key Z down\n";
  // The link gives the script a second name, so comparing the option strings alone would miss that
  // --replay and --record meet in one file.
  fs::create_symlink(script, dir / "link.txt");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--watch", script, "--host", "7650"}, "--watch and --host"},
      {{"--watch", script, "--join", "127.0.0.1:7650"}, "--watch and --join"},
      {{"--trace", out, "--record", out}, "--record and --trace name the same file"},
      {{"--replay", script, "--trace", script}, "--replay and --trace name the same file"},
      // The same file through a link and through another spelling.
      {{"--replay", (dir / "link.txt").string(), "--record", script}, "--replay and --record"},
      {{"--trace", (dir / "." / "out.txt").string(), "--screenshot", "3:" + out}, "--trace and --screenshot"},
  };
  // The cases are taken by non-const reference because the frame limit is appended to each one's
  // arguments.
  for (Case& c : cases) {
    // Bounded, so a program that takes them runs out rather than hangs.
    c.args.insert(c.args.end(), {"--frames", "30"});
    auto run = RunGame("", c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_TRUE(run.lines.empty());
  }
  // Opening the script for a trace or a recording would have emptied it, so finding its one line
  // intact shows that the refusal came before any output file was opened.
  std::ifstream in(script);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "5 key Z down\n");
  // Different files are fine.
  auto run = RunGame("", {"--frames", "2", "--trace", out, "--record", (dir / "rec.txt").string()});
  EXPECT_EQ(run.status, 0) << run.errors;
}

// A screenshot that cannot be written says why, and the run ends with 5.
TEST(Harness, AScreenshotIntoAMissingFolderSaysWhy) {
  const fs::path dir = TempDir("shot-missing");
  // The folder "no" is not created, so the options themselves are well formed and the failure
  // comes from writing the file. That is why the status is 5 here and not the 2 of a refused
  // command line.
  auto run = RunGame("", {"--frames", "3", "--screenshot", "2:" + (dir / "no" / "shot.png").string()});
  EXPECT_EQ(run.status, 5);
  EXPECT_NE(run.errors.find("shot.png: No such file or directory"), std::string::npos) << run.errors;
}

TEST(Harness, HelpListsTheOptions) {
  auto run = RunGame("", {"--help"});
  EXPECT_EQ(run.status, 0);
  std::string all;
  for (auto& l : run.lines) all += l + "\n";
  for (const char* o : {"--headless", "--replay", "--record", "--frames", "--trace", "--screenshot", "--scale"})
    EXPECT_NE(all.find(o), std::string::npos) << o;
}

TEST(Harness, FramesZeroClosesBeforeTheFirstTick) {
  // Zero is a real limit, not a way of saying "no limit": the run ends normally with an empty
  // trace.
  auto run = RunGame("", {"--frames", "0", "--trace", "-"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.lines.empty());
}

TEST(Harness, QuitClosesThroughTheNormalPath) {
  // There is no --frames here, so the quit event is what has to end the run.
  auto run = RunGame("4 quit\n", {"--trace", "-"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.lines.size(), 3u);  // ticks 1 to 3; the close comes before tick 4
}

TEST(Harness, ScreenshotsAreWrittenAfterTheirTick) {
  auto dir = testing::TempDir("shots");
  auto a = (dir / "a.png").string(), b = (dir / "b.png").string();
  // The option may be given more than once, and each use adds a tick and a path instead of
  // replacing the one before.
  auto run = RunGame("", {"--frames", "5", "--screenshot", "2:" + a, "--screenshot", "5:" + b});
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const auto& p : {a, b}) {
    std::ifstream in(p, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG signature starts with a non-letter byte, so the three letters sit at offsets 1 to 3.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG") << p;
    // IHDR: the presented frame's size.
    unsigned char ihdr[16] = {};
    // These 16 bytes follow the signature: chunk length, chunk type, width and height, four bytes
    // each with the high byte first. The width's low half is therefore bytes 10 and 11, where 640
    // is 2 × 256 + 128, and the height's is bytes 14 and 15, where 480 is 1 × 256 + 224.
    in.read(reinterpret_cast<char*>(ihdr), 16);
    EXPECT_EQ((ihdr[8] << 8) | ihdr[9], 0) << p;
    EXPECT_EQ((ihdr[10] << 8) | ihdr[11], 640) << p;
    EXPECT_EQ((ihdr[14] << 8) | ihdr[15], 480) << p;
  }
}

TEST(Harness, RecordingAPlayedSessionAndReplayingItGivesTheSameTrace) {
  auto dir = testing::TempDir("record");
  std::string rec = (dir / "rec.txt").string();
  std::string session =
      "3 mouse move 100 150\n"
      "5 mouse down left 100 150\n"
      "6 mouse up left 100 150\n"
      "7 key Z down\n"
      "9 key Keypad 4 down\n"
      "9 key Z up\n"
      "10 focus lost\n"
      "12 focus gained\n"
      "13 text 剣士\n";
  auto first = RunGame(session, {"--frames", "20", "--trace", "-", "--record", rec});
  ASSERT_EQ(first.status, 0) << first.errors;
  std::ifstream in(rec);
  std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The session wrote this key name without quotes. The recording puts quotes round a name with a
  // space, and the parser accepts both forms.
  EXPECT_NE(recorded.find("9 key \"Keypad 4\" down"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("13 text 剣士"), std::string::npos) << recorded;
  // The recording is fed back as the replay with the same frame count, so both traces have 20
  // lines and can be compared whole, frame hashes included.
  auto second = RunGame(recorded, {"--frames", "20", "--trace", "-"});
  ASSERT_EQ(second.status, 0) << second.errors;
  EXPECT_EQ(first.lines, second.lines);
}

TEST(Harness, TicksWithoutTheFocusAreTracedButRunNoFrame) {
  // Ticks 2 and 3 pass without the focus, yet they still count towards --frames and still give a
  // trace line each.
  auto run = RunGame("2 focus lost\n4 focus gained\n", {"--frames", "5", "--trace", "-"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.lines.size(), 5u);
}

TEST(ReplayScript, ParsesEveryEventKindAndFormatsItBack) {
  // The comment and the blank line give no event, so 16 lines make 14 events and index 2 is the
  // quoted "Keypad 4" line. One line ends in a carriage return, which must not become part of its
  // last word.
  std::string text =
      "# a comment\n"
      "\n"
      "0 pad attach\n"
      "1 key Left down\n"
      "1 key \"Keypad 4\" up\n"
      "2 key Keypad 6 down\n"
      "3 text hello world\n"
      "4 mouse move 639 479\n"
      "5 mouse down right 1 2\n"
      "6 mouse up middle 3 4\n"
      "7 pad axis 1 -32768\n"
      "8 pad button 31 down\n"
      "9 pad detach\n"
      "10 focus lost\r\n"
      "11 focus gained\n"
      "12 quit\n";
  std::string error;
  auto events = ParseReplay(text, &error);
  ASSERT_TRUE(events) << error;
  ASSERT_EQ(events->size(), 14u);
  EXPECT_EQ((*events)[2].keyName, "Keypad 4");
  EXPECT_FALSE((*events)[2].down);
  EXPECT_EQ((*events)[3].keyName, "Keypad 6");
  EXPECT_EQ((*events)[4].text, "hello world");
  EXPECT_EQ((*events)[8].value, -32768);
  EXPECT_EQ((*events)[9].index, 31);
  // Formatting may change the spelling, for example by adding quotes, so the parsed events are
  // compared and not the text.
  for (const ReplayEvent& e : *events) {
    auto again = ParseReplay(FormatReplayEvent(e), &error);
    ASSERT_TRUE(again) << FormatReplayEvent(e) << ": " << error;
    ASSERT_EQ(again->size(), 1u);
    EXPECT_EQ((*again)[0], e) << FormatReplayEvent(e);
  }
}

TEST(ReplayScript, RejectsMalformedLinesNamingThem) {
  // Several of these sit just past what the test above accepts: button 32 after 31, and an axis
  // value of 40000, beyond the signed 16-bit range that -32768 begins. Others lack a word, have
  // one too many, or start with a tick that is not a number from 0 up.
  const char* bad[] = {"x key Z down",         "1 jump",         "1 pad axis 0 40000",
                       "1 pad button 32 down", "1 mouse move 1", "1 focus sideways",
                       "1 quit now",           "1 key down",     "-1 quit"};
  for (const char* line : bad) {
    std::string error;
    EXPECT_FALSE(ParseReplay(std::string("0 pad attach\n") + line + "\n", &error)) << line;
    EXPECT_NE(error.find("replay line 2"), std::string::npos) << error;
  }
}

TEST(Options, ParsesTheHarnessOptions) {
  std::string error;
  auto o =
      ParseOptions({"--headless", "--frames", "10", "--trace", "-", "--screenshot", "3:a.png", "--screenshot",
                    "7:b:c.png", "--scale", "2", "--record", "r.txt", "--replay", "p.txt"},
                   &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 10);
  EXPECT_EQ(o->tracePath, "-");
  ASSERT_EQ(o->screenshots.size(), 2u);
  EXPECT_EQ(o->screenshots[1].first, 7);
  // The tick ends at the first colon and the rest is the path, so "7:b:c.png" means tick 7 and a
  // file name that has a colon of its own.
  EXPECT_EQ(o->screenshots[1].second, "b:c.png");
  EXPECT_EQ(o->scale, 2);
}

}  // namespace
}  // namespace varnel
