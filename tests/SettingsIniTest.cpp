// settings.ini: the tolerant parser (a table of bad files), what a file that
// cannot be read or written does to the game, the atomic save, and the
// config folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "app/SettingSpecs.h"
#include "app/Settings.h"
#include "platform/AtomicFile.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Parsed {
  Settings settings;
  std::vector<std::string> reports;
};

Parsed Parse(const std::string& text) {
  Parsed out;
  out.settings =
      Settings::Parse(text, "settings.ini", [&](const std::string& l) { out.reports.push_back(l); });
  return out;
}

TEST(SettingsIni, BadLinesAreSkippedNamingThemAndTheRestIsApplied) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> reported;  // one line each, by what it names
  } cases[] = {
      {"garbage", "\x01\x02 nonsense\xff\n[audio]\nmusic = 40\n", {"line 1: not a setting"}},
      {"unknown setting",
       "[audio]\nmusic = 40\nbass = 11\n[colours]\nmusic = 3\n",
       {"line 3: unknown setting (\"bass = 11\")", "line 5: unknown setting"}},
      {"named twice", "[audio]\nmusic = 40\nmusic = 70\n", {"line 3: the setting is already given above"}},
      {"a value not allowed",
       "[audio]\ncues = 55\nmusic = 40\n[player1]\njump = NoSuchKey\ndevice = mouse\n",
       {"line 2: a value", "line 5: a value", "line 6: a value"}},
      {"broken heading",
       "[audio\nmusic = 90\n[audio]\nmusic = 40\n",
       {"line 1: not a section heading", "line 2: unknown setting"}},
      {"setting outside a section", "music = 90\n[audio]\nmusic = 40\n", {"line 1: unknown setting"}},
      {"no name", "[audio]\n= 90\nmusic = 40\n", {"line 2: not a setting"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Parsed p = Parse(c.text);
    ASSERT_EQ(p.reports.size(), c.reported.size());
    for (size_t i = 0; i < c.reported.size(); ++i) {
      EXPECT_NE(p.reports[i].find("settings.ini " + c.reported[i]), std::string::npos) << p.reports[i];
      EXPECT_NE(p.reports[i].find("skipped"), std::string::npos);
    }
    EXPECT_EQ(p.settings.Int("audio.music"), 40);
  }
}

TEST(SettingsIni, CommentsBlanksLineEndsAndABomAreFineAndTheFormatReadsBack) {
  Parsed p = Parse(
      "\xEF\xBB\xBF# mine\r\n\r\n; also a comment\r\n[player2]\r\n  device =  keyboard \r\n"
      "left = Keypad ,, Home\r\n");
  EXPECT_TRUE(p.reports.empty()) << p.reports.front();
  EXPECT_EQ(p.settings.Text("player2.device"), "keyboard");
  EXPECT_EQ(SplitSettingList(p.settings.Text("player2.left")),
            (std::vector<std::string>{"Keypad ,", "Home"}));
  // Defaults where the file says nothing.
  EXPECT_EQ(p.settings.Text("player1.left"), "Left, Keypad 4");
  EXPECT_EQ(p.settings.Int("audio.cues"), 100);

  Parsed again = Parse(p.settings.Format());
  EXPECT_TRUE(again.reports.empty());
  EXPECT_TRUE(again.settings == p.settings);
}

TEST(SettingsIni, TheTypedApiRefusesWhatTheFileCouldNotHold) {
  Settings s;
  EXPECT_TRUE(s.SetInt("audio.music", 0));
  EXPECT_FALSE(s.SetInt("audio.music", 110));
  EXPECT_FALSE(s.SetInt("audio.music", 35));
  EXPECT_FALSE(s.Set("audio.volume", "10"));
  EXPECT_FALSE(s.Set("player1.device", "pad:"));
  EXPECT_TRUE(s.Set("player1.device", "pad:Some Pad"));
  EXPECT_FALSE(s.Set("player1.jump", "X\n[audio]"));
  EXPECT_TRUE(s.Set("player1.pad_jump", "button3, axis1-, hat0left, lefttrigger+"));
  EXPECT_FALSE(s.Set("player1.pad_jump", "button"));
  EXPECT_EQ(s.Int("audio.music"), 0);
  // The kind an option with a few values takes.
  const SettingSpec choice = SettingSpec::Choice("display.language", "ja", {"ja", "en"});
  EXPECT_TRUE(choice.Accepts("en"));
  EXPECT_FALSE(choice.Accepts("fr"));
  EXPECT_FALSE(choice.Accepts(""));
}

TEST(SettingsIni, FilesThatCannotBeReadGiveTheDefaults) {
  fs::path dir = testing::TempDir("settings-load");
  // Missing: quietly the defaults.
  EXPECT_TRUE(Settings::Load((dir / "settings.ini").string()) == Settings());
  // A directory in its place.
  fs::create_directory(dir / "settings.ini");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(Settings::Load((dir / "settings.ini").string()) == Settings());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("is not a file"), std::string::npos);
  // A huge file: its beginning is read, the rest ignored, once said.
  fs::path huge = dir / "huge.ini";
  {
    std::ofstream out(huge, std::ios::binary);
    out << "[audio]\nmusic = 30\n";
    std::string junk(1000, 'x');
    for (int i = 0; i < 2000; ++i) out << "; " << junk << "\n";
    out << "cues = 20\n";
  }
  ::testing::internal::CaptureStderr();
  Settings s = Settings::Load(huge.string());
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(s.Int("audio.music"), 30);
  EXPECT_EQ(s.Int("audio.cues"), 100);
  EXPECT_NE(said.find("larger than 256 KiB"), std::string::npos) << said;
}

TEST(SettingsIni, SavingReplacesTheFileWholeOrNotAtAll) {
  fs::path dir = testing::TempDir("settings-save");
  fs::path path = dir / "deeper" / "settings.ini";
  Settings s;
  s.SetInt("audio.music", 30);
  std::string error;
  ASSERT_TRUE(s.Save(path.string(), &error)) << error;  // the folder is made
  const std::string old = ReadFile(path);
  EXPECT_TRUE(Settings::Load(path.string()) == s);

  // A save that dies between writing and renaming leaves the old file whole.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Settings next;
    next.SetInt("audio.music", 90);
    platform::WriteFileAtomically(path, next.Format(), {.replace = true, .beforeRename = [] { ::_exit(9); }},
                                  nullptr);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 9);
  EXPECT_EQ(ReadFile(path), old);
  // The next save goes through over the leftover.
  Settings next;
  next.SetInt("audio.cues", 10);
  ASSERT_TRUE(next.Save(path.string(), &error)) << error;
  EXPECT_TRUE(Settings::Load(path.string()) == next);
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);

  // A directory in the file's place: the save fails and says why.
  fs::create_directories(dir / "taken" / "settings.ini");
  EXPECT_FALSE(s.Save((dir / "taken" / "settings.ini").string(), &error));
  EXPECT_NE(error.find("settings.ini"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "taken" / "settings.ini.tmp"));
}

// Root may write anywhere; as root the save is tried by a child that gives
// up root for the "nobody" user, and the case is skipped only if it cannot.
TEST(SettingsIni, AFolderWithoutWritePermissionFailsTheSaveAndKeepsTheFile) {
  fs::path dir = testing::TempDir("settings-readonly");
  Settings s;
  std::string error;
  ASSERT_TRUE(s.Save((dir / "settings.ini").string(), &error));
  const std::string old = ReadFile(dir / "settings.ini");
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  auto trySave = [&] {
    Settings next;
    next.SetInt("audio.music", 20);
    std::string why;
    return !next.Save((dir / "settings.ini").string(), &why) &&
           why.find("cannot create") != std::string::npos;
  };
  bool refused = false;
  if (::geteuid() != 0) {
    refused = trySave();
  } else {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
      ::_exit(trySave() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::permissions(dir, fs::perms::owner_all);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "root could not become nobody";
    refused = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_TRUE(refused);
  EXPECT_EQ(ReadFile(dir / "settings.ini"), old);
}

TEST(SettingsIni, TheConfigFolderIsTheOptionElseXdgElseHome) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  ::setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  ::setenv("HOME", "/home/p", 1);
  EXPECT_EQ(ConfigFolder("/given"), "/given/");
  EXPECT_EQ(ConfigFolder(""), "/x/conf/varnel/");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(ConfigFolder(""), "/home/p/.config/varnel/");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ConfigFolder(""), "/home/p/.config/varnel/");
  ::unsetenv("HOME");
  EXPECT_EQ(ConfigFolder(""), "");
  if (oldXdg) ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
}

// The real program: bad settings never stop it; it says what it skipped,
// and a file holding every default changes nothing in the trace.
TEST(SettingsIni, TheGameStartsWithWhatIsGoodAndTracesAsBeforeWithDefaults) {
  fs::path dir = testing::TempDir("settings-game");
  std::ofstream(dir / "settings.ini") << "garbage\n[audio]\nmusic = 250\ncues = 50\n";
  auto run = testing::RunGame("", {"--config", dir.string(), "--frames", "3", "--trace", "-"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.lines.size(), 3u);
  EXPECT_NE(run.errors.find("settings.ini line 1: not a setting"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("settings.ini line 3: a value the setting does not allow"), std::string::npos);
  EXPECT_EQ(run.errors.find("line 4"), std::string::npos);
  // Nothing was applied by the player, so nothing was written.
  EXPECT_EQ(ReadFile(dir / "settings.ini"), "garbage\n[audio]\nmusic = 250\ncues = 50\n");

  fs::remove(dir / "settings.ini");
  fs::create_directory(dir / "settings.ini");
  run = testing::RunGame("", {"--config", dir.string(), "--frames", "3"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.errors.find("is not a file"), std::string::npos) << run.errors;

  // Every default written out: the same trace as without any file.
  fs::path defaults = testing::TempDir("settings-defaults");
  std::string error;
  ASSERT_TRUE(Settings().Save((defaults / "settings.ini").string(), &error));
  fs::path none = testing::TempDir("settings-none");
  const std::string replay =
      "0 pad attach\n2 mouse down left 100 150\n3 mouse up left 100 150\n5 mouse down left 430 130\n"
      "6 mouse up left 430 130\n8 mouse down left 320 455\n9 mouse up left 320 455\n11 mouse down left 320 "
      "455\n"
      "12 mouse up left 320 455\n14 key Right down\n14 pad axis 0 -32768\n30 key Z down\n40 pad button 0 "
      "down\n";
  auto a = testing::RunGame(replay, {"--config", defaults.string(), "--frames", "120", "--trace", "-"});
  auto b = testing::RunGame(replay, {"--config", none.string(), "--frames", "120", "--trace", "-"});
  ASSERT_EQ(a.status, 0) << a.errors;
  ASSERT_EQ(a.lines.size(), 120u);
  EXPECT_EQ(testing::JsonField(a.lines[20], "screen"), "3");
  EXPECT_EQ(a.lines, b.lines);
}

// Bindings the controls page would refuse are skipped when read, naming the
// rule; the action keeps its default, and a swap of two keys is fine.
TEST(SettingsIni, BindingsAreReadWithTheControlsPagesRules) {
  std::string allOnZ = "[player1]\n";
  for (const char* a : {"left", "right", "up", "down", "jump", "attack"}) allOnZ += std::string(a) + " = Z\n";
  allOnZ += "[player2]\ndevice = keyboard\n";
  for (const char* a : {"left", "right", "up", "down", "jump", "attack"}) allOnZ += std::string(a) + " = Z\n";
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, std::string>> values;  // settings as applied
    std::vector<std::string> said;                            // parts of the reports, in order
  } cases[] = {
      {"[player1]\nattack = P\n", {{"player1.attack", "Z"}}, {"line 2: \"P\" is a key the game itself uses"}},
      {"[player1]\njump = F12\n", {{"player1.jump", "X"}}, {"line 2: \"F12\" is a key the game itself uses"}},
      {"[player1]\nleft =\n", {{"player1.left", "Left, Keypad 4"}}, {"line 2: an empty binding"}},
      {"[player1]\npad_jump =\n", {{"player1.pad_jump", "b"}}, {"line 2: an empty binding"}},
      {"[player1]\njump = Z\n",
       {{"player1.jump", "X"}},
       {"line 2: two actions on one key: \"Z\" is also player 1's attack"}},
      // A swap breaks nothing.
      {"[player1]\njump = Z\nattack = X\n", {{"player1.jump", "Z"}, {"player1.attack", "X"}}, {}},
      {"[player1]\npad_jump = a\n", {{"player1.pad_jump", "b"}}, {"line 2: two actions on one control"}},
      // Player 2 on the pad may keep keys player 1 uses; on the keyboard not.
      {"[player1]\nattack = A\n", {{"player1.attack", "A"}}, {}},
      {"[player1]\nattack = A\n[player2]\ndevice = keyboard\n",
       {{"player1.attack", "Z"}},
       {"line 2: two actions on one key: \"A\" is also player 2's walk left"}},
      // Everything on Z: every line goes, the defaults stay.
      {allOnZ,
       {{"player1.left", "Left, Keypad 4"},
        {"player1.attack", "Z"},
        {"player2.left", "A"},
        {"player2.attack", "F"}},
       {"line 15:", "line 14:", "line 13:"}},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.text);
    for (const auto& [key, value] : c.values) {
      EXPECT_EQ(p.settings.Text(key), value) << c.text << key;
    }
    std::string all;
    for (const std::string& r : p.reports) all += r + "\n";
    if (c.said.empty()) {
      EXPECT_TRUE(p.reports.empty()) << all;
    }
    size_t at = 0;
    for (const std::string& part : c.said) {
      at = all.find(part, at);
      EXPECT_NE(at, std::string::npos) << c.text << "\n" << all;
    }
    if (!c.said.empty()) {
      EXPECT_NE(all.find("; skipped"), std::string::npos) << all;
    }
  }
  EXPECT_EQ(Parse(allOnZ).reports.size(), 12u);
}

// What is wrong with the config is said at start, in a line of sensible
// length, and the game runs all the same.
TEST(SettingsIni, StartUpSaysWhatIsWrongWithTheConfig) {
  const fs::path base = testing::TempDir("settings-start");
  struct Case {
    std::string name;
    std::function<std::string(const fs::path&)> setUp;  // makes the case, gives --config
    std::string said;
  } cases[] = {
      {"reserved",
       [](const fs::path& d) {
         std::ofstream(d / "settings.ini") << "[player1]\nattack = P\n";
         return d.string();
       },
       "settings.ini line 2: \"P\" is a key the game itself uses (\"attack = P\"); skipped"},
      {"loop",
       [](const fs::path& d) {
         fs::create_symlink("settings.ini", d / "settings.ini");
         return d.string();
       },
       "Too many levels of symbolic links"},
      {"file",
       [](const fs::path& d) {
         std::ofstream(d / "plain") << "x";
         return (d / "plain").string();
       },
       "plain is not a folder"},
      {"address",
       [](const fs::path& d) {
         std::ofstream(d / "settings.ini") << "[online]\naddress = " << std::string(80000, 'a') << "\n";
         return d.string();
       },
       "settings.ini line 2: a value the setting does not allow"},
  };
  for (const Case& c : cases) {
    const fs::path dir = base / c.name;
    fs::create_directories(dir);
    auto run = testing::RunGame("", {"--config", c.setUp(dir), "--frames", "3"});
    EXPECT_EQ(run.status, 0) << c.name << run.errors;
    EXPECT_NE(run.errors.find(c.said), std::string::npos) << c.name << ": " << run.errors.substr(0, 2000);
    EXPECT_LT(run.errors.size(), 2000u) << c.name;
  }
}

// Another instance's save between this one's read and its save is kept:
// only what this one changed goes over the file.
TEST(SettingsIni, ASaveKeepsWhatAnotherInstanceChangedMeanwhile) {
  fs::path dir = testing::TempDir("settings-merge");
  const std::string path = (dir / "settings.ini").string();
  const Settings startA = Settings::Load(path), startB = Settings::Load(path);
  Settings a = startA, b = startB, merged;
  std::string error;
  a.SetInt("audio.music", 30);
  ASSERT_TRUE(Settings::SaveChanges(path, startA, a, &merged, &error)) << error;
  b.SetInt("audio.cues", 40);
  ASSERT_TRUE(Settings::SaveChanges(path, startB, b, &merged, &error)) << error;
  EXPECT_EQ(merged.Int("audio.music"), 30);
  EXPECT_EQ(merged.Int("audio.cues"), 40);
  EXPECT_TRUE(Settings::Load(path) == merged);
  // Changing a setting back to what it was read as is a change too.
  Settings again = merged;
  again.SetInt("audio.music", 100);
  ASSERT_TRUE(Settings::SaveChanges(path, merged, again, &merged, &error));
  EXPECT_EQ(Settings::Load(path).Int("audio.music"), 100);
  EXPECT_EQ(Settings::Load(path).Int("audio.cues"), 40);
}

// A settings.ini that is a link is written through it; a loop of links is
// refused with its reason and leaves the links as they were.
TEST(SettingsIni, ALinkIsWrittenThroughAndALoopRefused) {
  fs::path dir = testing::TempDir("settings-link");
  fs::create_directories(dir / "kept");
  std::ofstream(dir / "kept" / "real.ini") << "[audio]\nmusic = 50\n";
  fs::create_symlink("kept/real.ini", dir / "settings.ini");
  const std::string path = (dir / "settings.ini").string();
  const Settings read = Settings::Load(path);
  EXPECT_EQ(read.Int("audio.music"), 50);
  Settings next = read, merged;
  next.SetInt("audio.cues", 20);
  std::string error;
  ASSERT_TRUE(Settings::SaveChanges(path, read, next, &merged, &error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "settings.ini"));
  EXPECT_EQ(Settings::Load((dir / "kept" / "real.ini").string()).Int("audio.cues"), 20);
  EXPECT_EQ(Settings::Load((dir / "kept" / "real.ini").string()).Int("audio.music"), 50);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(Settings::Load((dir / "loop-a").string()) == Settings());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Too many levels of symbolic links"),
            std::string::npos);
  EXPECT_FALSE(Settings::SaveChanges((dir / "loop-a").string(), Settings(), next, &merged, &error));
  EXPECT_NE(error.find("Too many levels of symbolic links"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
}

// The real program keeps a linked settings.ini a link: a volume step goes
// to the file the link names.
TEST(SettingsIni, TheGameSavesThroughALinkedSettingsFile) {
  fs::path dir = testing::TempDir("settings-linked");
  fs::create_directories(dir / "dotfiles");
  std::ofstream(dir / "dotfiles" / "varnel.ini") << "[audio]\ncues = 50\n";
  fs::create_symlink("dotfiles/varnel.ini", dir / "settings.ini");
  auto run = testing::RunGame(testing::Click(2, 200, 370) + testing::Click(10, 537, 155),
                              {"--config", dir.string(), "--frames", "12"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(fs::is_symlink(dir / "settings.ini"));
  const Settings kept = Settings::Load((dir / "dotfiles" / "varnel.ini").string());
  EXPECT_EQ(kept.Int("audio.music"), 90);
  EXPECT_EQ(kept.Int("audio.cues"), 50);
}

// Two real programs on one settings.ini, each clicking its own volume a
// thousand times while this test reads the file as fast as it can: every
// read is a whole file the game wrote, no save fails, and both last values
// are there (neither instance's save put back the other's old value).
TEST(SettingsIni, TwoProgramsSavingAtOnceNeverTearTheFileNorLoseAChange) {
  fs::path dir = testing::TempDir("settings-two");
  // The settings page (CONFIG), then a volume's - and + buttons.
  auto script = [](int y) {
    std::string s = testing::Click(2, 200, 370);
    int t = 10;
    for (int round = 0; round < 50; ++round) {
      for (int i = 0; i < 10; ++i) s += testing::Click(t++, 537, y);  // down to 0
      for (int i = 0; i < 10; ++i) s += testing::Click(t++, 607, y);  // up to 100
    }
    for (int i = 0; i < 7; ++i) s += testing::Click(t++, 537, y);  // 30 at the end
    return s;
  };
  const int last = 10 + 1000 + 7 + 5;
  std::string commands[2];
  const int rows[2] = {155, 187};  // music, cues
  for (int p = 0; p < 2; ++p) {
    const fs::path replay = dir / ("replay" + std::to_string(p) + ".txt");
    std::ofstream(replay) << script(rows[p]);
    commands[p] = testing::ShellQuote(VARNEL_EXE) + " --headless --config " +
                  testing::ShellQuote(dir.string()) + " --replay " + testing::ShellQuote(replay.string()) +
                  " --frames " + std::to_string(last) + " 2>" +
                  testing::ShellQuote((dir / ("err" + std::to_string(p))).string());
  }
  std::atomic<int> running{2};
  int status[2] = {-1, -1};
  std::vector<std::thread> games;
  for (int p = 0; p < 2; ++p)
    games.emplace_back([&, p] {
      status[p] = std::system(commands[p].c_str());
      --running;
    });
  long reads = 0, empty = 0, torn = 0;
  while (running > 0) {
    std::ifstream in(dir / "settings.ini", std::ios::binary);
    if (!in) continue;  // before the first save
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ++reads;
    if (text.empty()) {
      ++empty;
      continue;
    }
    bool skipped = false;
    const Settings s = Settings::Parse(text, "settings.ini", [&](const std::string&) { skipped = true; });
    if (skipped || s.Format() != text) ++torn;
  }
  for (std::thread& g : games) g.join();
  EXPECT_EQ(status[0], 0);
  EXPECT_EQ(status[1], 0);
  EXPECT_GT(reads, 0);
  EXPECT_EQ(empty, 0) << reads << " reads";
  EXPECT_EQ(torn, 0) << reads << " reads";
  for (int p = 0; p < 2; ++p) {
    const std::string errors = ReadFile(dir / ("err" + std::to_string(p)));
    EXPECT_EQ(errors.find("could not be saved"), std::string::npos) << errors.substr(0, 2000);
  }
  const Settings end = Settings::Load((dir / "settings.ini").string());
  EXPECT_EQ(end.Int("audio.music"), 30);
  EXPECT_EQ(end.Int("audio.cues"), 30);
  // No temporary file is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 5);
}

}  // namespace
}  // namespace varnel
