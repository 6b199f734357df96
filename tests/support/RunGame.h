#pragma once

// Runs the real game binary for end-to-end tests and collects what it
// prints. The replay is written to a temporary file; the run is headless
// unless the arguments say otherwise.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace varnel::testing {

struct GameRun {
  int status = -1;                 // exit status
  std::vector<std::string> lines;  // standard output, line by line (the trace with --trace -)
  std::string errors;              // standard error
};

// Folders a test process made, removed when it exits, so a suite run leaves
// no scratch behind (ctest runs each test in a process of its own).
class ScratchFolders {
 public:
  static void Add(const std::filesystem::path& dir) { Instance().dirs_.push_back(dir); }
  ~ScratchFolders() {
    std::error_code ignored;
    for (const auto& dir : dirs_) std::filesystem::remove_all(dir, ignored);
  }

 private:
  static ScratchFolders& Instance() {
    static ScratchFolders folders;
    return folders;
  }
  std::vector<std::filesystem::path> dirs_;
};

// A fresh temporary directory for one test.
inline std::filesystem::path TempDir(const std::string& name) {
  auto dir =
      std::filesystem::temp_directory_path() / ("varnel-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ScratchFolders::Add(dir);
  return dir;
}

inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A replay's left click at (x, y): down and up in tick t.
inline std::string Click(int t, int x, int y) {
  return std::to_string(t) + " mouse down left " + std::to_string(x) + ' ' + std::to_string(y) + '\n' +
         std::to_string(t) + " mouse up left " + std::to_string(x) + ' ' + std::to_string(y) + '\n';
}

// The data folder (XDG_DATA_HOME) the game runs of the tests get, so the
// bouts they play keep their replays there and not in the user's folder:
// the tests' scratch folder (tests/TestDataHome.cpp). A test that looks at
// the replays sets its own.
inline std::string& TestDataHome() {
  static std::string home = [] {
    const char* set = std::getenv("XDG_DATA_HOME");
    return set && set[0] ? std::string(set)
                         : (std::filesystem::temp_directory_path() / "varnel-test-data").string();
  }();
  return home;
}

// Runs `EXE --headless [--replay R] ARGS` (replay text given inline, may be
// empty) in workDir (default: the executable's folder) and waits for it; exe
// is the built game unless a test runs a copy of it elsewhere.
inline GameRun RunGameAt(const std::string& exe, const std::string& replay,
                         const std::vector<std::string>& args, const std::string& workDir = "",
                         bool headless = true) {
  static int counter = 0;
  auto dir = std::filesystem::temp_directory_path() / ("varnel-run-" + std::to_string(::getpid()));
  if (counter == 0) ScratchFolders::Add(dir);
  std::filesystem::create_directories(dir);
  std::string id = std::to_string(counter++);
  std::string errPath = (dir / ("err" + id)).string();
  std::string cmd;
  std::string cwd = workDir.empty() ? std::filesystem::path(exe).parent_path().string() : workDir;
  // The user's own settings.ini never reaches a test: the default config
  // folder is an empty one of the run's own, so what one run saves never
  // reaches the next (a test may still give --config). Nor does a tune or
  // save.dat of a Varnel installed on the machine: the shared data folders
  // are one that does not exist.
  const std::string config = (dir / ("xdg-config" + id)).string();
  cmd = "cd " + ShellQuote(cwd) + " && XDG_CONFIG_HOME=" + ShellQuote(config) +
        " XDG_DATA_HOME=" + ShellQuote(TestDataHome()) +
        " XDG_DATA_DIRS=" + ShellQuote((dir / "no-shared-data").string()) + " " + ShellQuote(exe);
  if (headless) cmd += " --headless";
  if (!replay.empty()) {
    std::string replayPath = (dir / ("replay" + id + ".txt")).string();
    std::ofstream(replayPath) << replay;
    cmd += " --replay " + ShellQuote(replayPath);
  }
  for (const std::string& a : args) cmd += " " + ShellQuote(a);
  cmd += " 2>" + ShellQuote(errPath);
  GameRun run;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return run;
  std::string current;
  std::array<char, 65536> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) {
    for (size_t i = 0; i < n; ++i) {
      if (buf[i] == '\n') {
        run.lines.push_back(current);
        current.clear();
      } else {
        current += buf[i];
      }
    }
  }
  if (!current.empty()) run.lines.push_back(current);
  int raw = ::pclose(p);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream err(errPath);
  run.errors.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  return run;
}

// A replay script with its lines in tick order (a stable sort, so the
// lines of one tick keep theirs), for scripts put together from parts.
inline std::string InTickOrder(const std::string& script) {
  std::vector<std::pair<long, std::string>> lines;
  size_t at = 0;
  while (at < script.size()) {
    size_t end = script.find('\n', at);
    if (end == std::string::npos) end = script.size();
    std::string line = script.substr(at, end - at);
    if (!line.empty()) lines.emplace_back(std::strtol(line.c_str(), nullptr, 10), line);
    at = end + 1;
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& line : lines) out += line.second + '\n';
  return out;
}

// Where the way from the title into a bout is clicked, named once: the
// title's game-menu button, the menu's training, versus and CPU buttons,
// and the loadout's Start.
enum class BoutMode { Training, Versus, Cpu };
struct ClickPlace {
  int x, y;
};
inline constexpr ClickPlace kGameMenuPlace{50, 150}, kTrainingPlace{507, 312}, kVersusPlace{499, 136},
    kCpuPlace{500, 220}, kStartPlace{319, 455};

// The clicks from the title into a bout: the game menu at tick `menu`, the
// mode's button at `mode`, then Start at each of `starts` (training once,
// versus once per player; none stays on the loadout), with `loadout` (the
// loadout's own timed events) put in tick order among them.
inline std::string ClickToBout(BoutMode mode, int menu, int modeTick, std::initializer_list<int> starts = {},
                               const std::string& loadout = "") {
  const ClickPlace button = mode == BoutMode::Training ? kTrainingPlace
                            : mode == BoutMode::Versus ? kVersusPlace
                                                       : kCpuPlace;
  std::string script = Click(menu, kGameMenuPlace.x, kGameMenuPlace.y) + Click(modeTick, button.x, button.y);
  std::string rest = loadout;
  for (int t : starts) rest += Click(t, kStartPlace.x, kStartPlace.y);
  return script + InTickOrder(rest);
}

// The same with the built game.
inline GameRun RunGame(const std::string& replay, const std::vector<std::string>& args,
                       const std::string& workDir = "", bool headless = true) {
  return RunGameAt(VARNEL_EXE, replay, args, workDir, headless);
}

// The value of a top-level or nested field of one trace line, as raw JSON
// text: JsonField(line, "screen") gives "1"; nested: JsonField(JsonField(line,
// "p1"), "x").
inline std::string JsonField(const std::string& json, const std::string& key) {
  std::string needle = "\"" + key + "\":";
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < json.size(); ++i) {
    char c = json[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (depth == 1 && json.compare(i, needle.size(), needle) == 0) {
      size_t start = i + needle.size(), end = start;
      int d = 0;
      bool s = false;
      for (; end < json.size(); ++end) {
        char e = json[end];
        if (s) {
          if (e == '\\')
            ++end;
          else if (e == '"')
            s = false;
          continue;
        }
        if (e == '"')
          s = true;
        else if (e == '{' || e == '[')
          ++d;
        else if (e == '}' || e == ']') {
          if (d == 0) break;
          --d;
        } else if (e == ',' && d == 0)
          break;
      }
      return json.substr(start, end - start);
    }
    if (c == '"')
      inString = true;
    else if (c == '{' || c == '[')
      ++depth;
    else if (c == '}' || c == ']')
      --depth;
  }
  return "";
}

}  // namespace varnel::testing
