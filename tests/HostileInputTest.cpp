// The real program given hostile or oversized input: replays, tunes and
// save.dat that are folders, FIFOs, devices or huge; outputs that cannot be
// written; tens of thousands of events in one tick; signals; a huge name.
// Each case runs in its own folder, bounded in time (a hang fails it) and,
// where a blow-up was the fault, in memory; it ends with its message and
// status. A paste's recording is checked in-process, with a clipboard.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/GameLoop.h"
#include "app/MainForm.h"
#include "app/ReplayScript.h"
#include "app/TMenuPanel.h"
#include "platform/AddressSanitizer.h"
#include "platform/null/NullPlatform.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Memory limits break the sanitizers' huge reservations; they run without.
#if VARNEL_ADDRESS_SANITIZER
constexpr bool kCanLimitMemory = false;
#else
constexpr bool kCanLimitMemory = true;
#endif
// 1 GB of address space: many times what the game needs, far below the
// blow-ups (several GB).
constexpr long kMemoryKb = 1 << 20;

struct Outcome {
  int status = -1;  // 137: killed by the time bound
  std::string errors;
};

// One case: a shell setup in a fresh folder, then the run ($GAME is the game,
// a copy beside the case's own files when `copyGame`), its status and a
// piece of its standard error, and what else to check.
struct Case {
  std::string name;
  std::string setup;
  std::string run;
  int status;
  std::string message;
  bool limitMemory = false;
  bool copyGame = false;
  std::function<void(const fs::path& dir)> check = nullptr;
};

Outcome RunCase(const Case& c, const fs::path& dir) {
  fs::path game = VARNEL_EXE;
  if (c.copyGame) {
    fs::copy_file(game, dir / "varnel");
    fs::copy_file(game.parent_path() / "2.ptcop", dir / "2.ptcop");
    game = dir / "varnel";
  }
  std::ofstream(dir / "setup.sh") << "set -e\n" << c.setup << "\n";
  std::string limit = c.limitMemory && kCanLimitMemory ? "ulimit -v " + std::to_string(kMemoryKb) + "\n" : "";
  std::ofstream(dir / "run.sh") << limit << c.run << "\n";
  std::string q = testing::ShellQuote(dir.string());
  std::string cmd = "cd " + q +
                    " && bash setup.sh >/dev/null 2>&1 && GAME=" + testing::ShellQuote(game.string()) +
                    " SOAK=" + testing::ShellQuote((fs::path(VARNEL_BINARY_DIR) / "varnel-soak").string()) +
                    " timeout -s KILL 30 bash run.sh >out.txt 2>err.txt";
  Outcome o;
  int raw = std::system(cmd.c_str());
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.errors = ReadFile(dir / "err.txt");
  return o;
}

void RunTable(const std::string& group, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir = testing::TempDir(group);
    Outcome o = RunCase(c, dir);
    EXPECT_EQ(o.status, c.status) << o.errors;
    EXPECT_NE(o.errors.find(c.message), std::string::npos) << "wanted \"" << c.message << "\" in:\n"
                                                           << o.errors;
    if (c.check) c.check(dir);
    fs::remove_all(dir);
  }
}

bool Root() {
  return ::geteuid() == 0;
}

// Opens the settings page and focuses the name box (ticks 1 and 2).
const std::string kOpenNameBox =
    "1 mouse down left 150 360\n1 mouse up left 150 360\n"
    "2 mouse down left 450 115\n2 mouse up left 450 115\n";

// Clicks into the name box at several places, and moves along it by keys.
const std::string kWorkTheNameBox =
    "4 mouse down left 400 115\n4 mouse up left 400 115\n"
    "5 key Home down\n5 key Home up\n6 mouse down left 500 115\n6 mouse up left 500 115\n"
    "7 key End down\n7 key End up\n8 mouse down left 430 115\n8 mouse up left 430 115\n"
    "8 key Backspace down\n8 key Backspace up\n";

// The first and last trace lines of a case that traced into trace.txt.
void ExpectFailedTuneLoad(const fs::path& dir) {
  auto lines = Lines(ReadFile(dir / "trace.txt"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(testing::JsonField(lines[0], "beeps"), "1");  // one beep, at start-up
  EXPECT_EQ(testing::JsonField(lines[2], "beeps"), "0");
  EXPECT_EQ(testing::JsonField(lines[2], "music"), "\"none\"");
}

TEST(HostileInput, UnusableReplaysAndUnreachableScreenshotsAreRefusedBeforeStartUp) {
  std::vector<Case> cases = {
      {"a directory", "", "$GAME --headless --replay .", 2, "cannot read the replay .: it is a directory"},
      {"a device, memory limited", "", "$GAME --headless --replay /dev/zero", 2, "it is not a regular file",
       true},
      {"a FIFO (no writer: must not wait)", "mkfifo r.txt", "$GAME --headless --replay r.txt", 2,
       "it is not a regular file"},
      {"over 64 MB", "truncate -s 67108865 r.txt", "$GAME --headless --replay r.txt", 2,
       "it is larger than 64 MB", true},
      {"missing", "", "$GAME --headless --replay none.txt", 2, "it does not exist"},
      {"a shot at tick 0", "", "$GAME --headless --frames 3 --screenshot 0:a.png", 2, "tick N >= 1", false,
       false, [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "a.png")); }},
      {"a shot after the last tick", "", "$GAME --headless --frames 3 --screenshot 5:b.png", 2,
       "--screenshot 5:b.png comes after the last tick (--frames 3)"},
  };
  if (!Root())
    cases.push_back({"unreadable", "echo '1 quit' > r.txt; chmod 000 r.txt",
                     "$GAME --headless --replay r.txt", 2, "it cannot be read (Permission denied)"});
  // Within the size bound, but millions of events: more than the memory allows.
  if (kCanLimitMemory)
    cases.push_back({"64 MB of the shortest lines, memory limited", "yes '0 quit' | head -c 67000000 > r.txt",
                     "$GAME --headless --replay r.txt", 2, "has more events than fit in memory", true});
  RunTable("refused", cases);
}

TEST(HostileInput, EveryLostOutputIsSaidAndTheRunEndsWithStatus5) {
  const std::string replay = "echo '1 mouse move 10 10' > r.txt";
  // The trace of every tick still came out when only another output failed.
  auto fullTrace = [](const fs::path& d) { EXPECT_EQ(Lines(ReadFile(d / "out.txt")).size(), 5u); };
  RunTable("outputs",
           {
               {"trace on a full device", "", "$GAME --headless --frames 5 --trace /dev/full", 5,
                "cannot write the trace /dev/full: No space left on device"},
               {"trace to a full standard output", "", "$GAME --headless --frames 5 --trace - >/dev/full", 5,
                "cannot write the trace - (standard output): No space left on device"},
               {"trace into a pipe closed early", "",
                "$GAME --headless --frames 50 --trace - | true; exit ${PIPESTATUS[0]}", 5,
                "cannot write the trace - (standard output): Broken pipe"},
               {"trace into a missing folder", "", "$GAME --headless --frames 5 --trace no/t.txt", 5,
                "cannot write the trace no/t.txt: No such file or directory"},
               {"recording on a full device", replay,
                "$GAME --headless --frames 5 --replay r.txt --record /dev/full --trace -", 5,
                "cannot write the recording /dev/full: No space left on device", false, false, fullTrace},
               {"recording into a missing folder", replay,
                "$GAME --headless --frames 5 --replay r.txt --record no/r.txt --trace -", 5,
                "cannot write the recording no/r.txt", false, false, fullTrace},
               {"screenshot on a full device", "",
                "$GAME --headless --frames 5 --screenshot 2:/dev/full --trace -", 5,
                "cannot write the screenshot /dev/full", false, false, fullTrace},
               {"screenshot onto a directory", "mkdir s.png",
                "$GAME --headless --frames 5 --screenshot 2:s.png --trace -", 5,
                "cannot write the screenshot s.png", false, false, fullTrace},
           });
}

TEST(HostileInput, ATuneThatIsNoRegularFileOfSaneSizeIsAFailedLoadWithItsReason) {
  const std::string run = "$GAME --headless --frames 3 --trace trace.txt";
  RunTable("tune",
           {
               {"a FIFO", "mkfifo 2.ptcop", run, 0, "the tune 2.ptcop is not a regular file", false, false,
                ExpectFailedTuneLoad},
               {"a link to /dev/zero, memory limited", "ln -s /dev/zero 2.ptcop", run, 0,
                "the tune 2.ptcop is not a regular file", true, false, ExpectFailedTuneLoad},
               {"a directory", "mkdir 2.ptcop", run, 0, "the tune 2.ptcop is a directory", false, false,
                ExpectFailedTuneLoad},
               {"the real tune with garbage appended past 16 MB",
                "cp " + testing::ShellQuote((fs::path(VARNEL_EXE).parent_path() / "2.ptcop").string()) +
                    " 2.ptcop; truncate -s 20M 2.ptcop",
                run, 0, "the tune 2.ptcop is larger than 16 MB", true, false, ExpectFailedTuneLoad},
           });
}

TEST(HostileInput, AnUnusableOrHugeSaveDatIsReportedAndReadOnlyInItsFirst64KB) {
  const std::string run = "./varnel --headless --frames 3 --trace -";
  const std::string delivered = "; using the delivered settings";
  // The bytes of a save.dat with a 2 MB name line; the settings page opened
  // on it, the box clicked, typed into and worked.
  const std::string hugeName =
      "printf '0\\r\\n3\\r\\n0\\r\\n2\\r\\n0\\r\\n' > save.dat; head -c 2097152 /dev/zero | tr '\\0' 'N' >> "
      "save.dat";
  std::vector<Case> cases = {
      {"a directory", "mkdir save.dat", run, 0, "save.dat is a directory" + delivered, false, true},
      {"a FIFO", "mkfifo save.dat", run, 0, "save.dat is not a regular file" + delivered, false, true},
      {"32 MB of line breaks, memory limited", "head -c 33554432 /dev/zero | tr '\\0' '\\n' > save.dat", run,
       0, "save.dat is larger than 64 KB; only its first 64 KB is read", true, true},
      {"a 2 MB name, the settings page opened on it, memory limited",
       hugeName + "; printf '" + kOpenNameBox + "3 text typed\\n" + kWorkTheNameBox + "' > r.txt",
       "./varnel --headless --frames 10 --replay r.txt --trace -", 0, "only its first 64 KB is read", true,
       true, [](const fs::path& d) { EXPECT_EQ(Lines(ReadFile(d / "out.txt")).size(), 10u); }},
  };
  if (!Root())
    cases.push_back({"unreadable", "echo 0 > save.dat; chmod 000 save.dat", run, 0,
                     "save.dat cannot be read (Permission denied)" + delivered, false, true});
  RunTable("save", cases);
}

// The recording of a case that recorded into rec.txt.
std::vector<std::string> Recorded(const fs::path& dir) {
  return Lines(ReadFile(dir / "rec.txt"));
}

TEST(HostileInput, EveryReplayedEventArrivesHoweverManyAndWhenever) {
  const std::string rec = " --record rec.txt --trace trace.txt";
  RunTable(
      "replays",
      {
          {"a quit at tick 0 closes right after start-up", "echo '0 quit' > r.txt",
           "$GAME --headless --replay r.txt" + rec, 0, "", false, false,
           [](const fs::path& d) {
             EXPECT_EQ(ReadFile(d / "trace.txt"), "");  // no tick ran
             EXPECT_EQ(Recorded(d), std::vector<std::string>{"0 quit"});
           }},
          {"a byte-order mark before the first line", "printf '\\xEF\\xBB\\xBF1 mouse move 5 6\\n' > r.txt",
           "$GAME --headless --frames 2 --replay r.txt" + rec, 0, "", false, false,
           [](const fs::path& d) { EXPECT_EQ(Recorded(d), std::vector<std::string>{"1 mouse move 5 6"}); }},
          {"70,000 key events in one tick", "yes $'1 key Z down\\n1 key Z up' | head -n 70000 > r.txt",
           "$GAME --headless --frames 2 --replay r.txt" + rec, 0, "", false, false,
           [](const fs::path& d) {
             auto lines = Recorded(d);
             ASSERT_EQ(lines.size(), 70000u);
             EXPECT_EQ(lines.back(), "1 key Z up");  // Z is not left held
           }},
          {"a 3,000,000-character text into the name box, memory limited",
           "{ printf '" + kOpenNameBox +
               "3 text '; head -c 3000000 /dev/zero | tr '\\0' 'a'; echo; } > r.txt",
           "$GAME --headless --frames 4 --replay r.txt" + rec, 0, "", true, false,
           [](const fs::path& d) {
             size_t typed = 0;
             for (const std::string& l : Recorded(d))
               if (l.starts_with("3 text ")) typed += l.size() - 7;
             EXPECT_EQ(typed, 3'000'000u);
           }},
          {"1,000,000 characters typed in front of 1,000,000 others, memory limited",
           "{ printf '" + kOpenNameBox +
               "3 text '; head -c 1000000 /dev/zero | tr '\\0' 'b'; printf '\\n3 key Home down\\n4 text '; "
               "head -c 1000000 /dev/zero | tr '\\0' 'a'; echo; } > r.txt",
           "$GAME --headless --frames 5 --replay r.txt" + rec, 0, "", true, false,
           [](const fs::path& d) { EXPECT_EQ(Lines(ReadFile(d / "trace.txt")).size(), 5u); }},
          {"the pad's axes 2 to 7",
           "printf '0 pad attach\\n1 pad axis 2 -20000\\n2 pad axis 7 30000\\n' > r.txt",
           "$GAME --headless --frames 3 --replay r.txt" + rec, 0, "", false, false,
           [](const fs::path& d) {
             auto lines = Recorded(d);
             EXPECT_NE(std::find(lines.begin(), lines.end(), "1 pad axis 2 -20000"), lines.end());
             EXPECT_NE(std::find(lines.begin(), lines.end(), "2 pad axis 7 30000"), lines.end());
           }},
          {"a name of 200,000 characters typed and clicked into, memory limited",
           "{ printf '" + kOpenNameBox + "3 text '; head -c 200000 /dev/zero | tr '\\0' 'W'; echo; printf '" +
               kWorkTheNameBox + "'; } > r.txt",
           "$GAME --headless --frames 9 --replay r.txt" + rec, 0, "", true, false,
           [](const fs::path& d) { EXPECT_EQ(Lines(ReadFile(d / "trace.txt")).size(), 9u); }},
      });
}

TEST(HostileInput, HangUpAndTerminateCloseThroughTheNormalPathAndAKillLeavesWholeTraceLines) {
  // Started headless for as long as it takes; the signal comes once it traces.
  auto signalled = [](const std::string& signal) {
    return "$GAME --headless --record rec.txt --trace trace.txt & pid=$!\n"
           "until [ -s trace.txt ]; do sleep 0.05; done\n"
           "sleep 0.2; kill -" +
           signal + " $pid; wait $pid";
  };
  auto closedNormally = [](const fs::path& d) {
    auto lines = Recorded(d);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().ends_with(" quit")) << lines.back();
  };
  RunTable("signals", {
                          {"SIGHUP", "", signalled("HUP"), 0, "", false, false, closedNormally},
                          {"SIGTERM", "", signalled("TERM"), 0, "", false, false, closedNormally},
                          {"SIGKILL", "", signalled("KILL"), 128 + 9, "", false, false,
                           [](const fs::path& d) {
                             std::string trace = ReadFile(d / "trace.txt");
                             ASSERT_FALSE(trace.empty());
                             EXPECT_EQ(trace.back(), '\n');
                             for (const std::string& l : Lines(trace)) EXPECT_TRUE(l.ends_with("}")) << l;
                           }},
                      });
}

TEST(HostileInput, TheSoakGeneratorChecksItsArgumentsLikeTheGame) {
  RunTable("soak",
           {
               {"a seed that is no number", "", "$SOAK abc 10 f.txt", 2, "SEED must be a whole number"},
               {"a seed past 32 bits", "", "$SOAK 4294967296 10 f.txt", 2, "SEED must be a whole number"},
               {"negative ticks", "", "$SOAK 1 -5 f.txt", 2, "TICKS must be a whole number 1..2000000000"},
               {"ticks with a tail", "", "$SOAK 1 5x f.txt", 2, "TICKS must be a whole number"},
               {"a full device", "", "$SOAK 1 5 /dev/full", 1, "cannot write /dev/full"},
           });
}

// --- A paste, recorded and replayed ------------------------------------------------

// Events of a live session, handed over tick by tick as the game asks for
// them (a replay would make the game leave the clipboard alone); and the
// name box's text as last seen.
struct LiveSession : platform::NullEvents {
  std::map<int, std::vector<ReplayEvent>> byTick;
  int pumps = 0;
  std::string name;
  bool Poll(platform::PlatformEvent& event) override {
    if (Form1) name = Form1->MenuMode->NameEdit->Text();
    if (NullEvents::Poll(event)) return true;
    // This tick's events are all in; the next tick's go in for its turn.
    for (const ReplayEvent& e : byTick[++pumps]) Deliver(e);
    return false;
  }
};

TEST(HostileInput, APasteIsRecordedAsItsTextSoTheReplayTypesItWithoutTheClipboard) {
  fs::path dir = testing::TempDir("paste");
  std::string error;
  auto script = ParseReplay(kOpenNameBox +
                                "3 key \"Left Ctrl\" down\n3 key V down\n3 key V up\n3 key \"Left Ctrl\" up\n"
                                "4 mouse move 10 10\n",
                            &error);
  ASSERT_TRUE(script) << error;
  Options options;
  options.frames = 5;
  options.recordPath = (dir / "rec.txt").string();
  {
    platform::NullPlatform live;
    LiveSession events;
    for (const ReplayEvent& e : *script) events.byTick[e.tick].push_back(e);
    events.clipboard = "剣士\r\nsecond line";
    live.p.events = &events;
    ASSERT_EQ(RunGame(live.p, options, {}), 0);
    EXPECT_EQ(events.name, "剣士");
  }
  std::string recorded = ReadFile(dir / "rec.txt");
  EXPECT_NE(recorded.find("3 key V down\n3 text 剣士\n"), std::string::npos) << recorded;
  // Replayed with something else on the clipboard: the recording's text, once.
  auto replay = ParseReplay(recorded, &error);
  ASSERT_TRUE(replay) << error;
  platform::NullPlatform again;
  LiveSession watcher;
  watcher.clipboard = "偽";
  again.p.events = &watcher;
  options.recordPath = (dir / "again.txt").string();
  ASSERT_EQ(RunGame(again.p, options, *replay), 0);
  EXPECT_EQ(watcher.name, "剣士");
  EXPECT_EQ(ReadFile(dir / "again.txt"), recorded);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace varnel
