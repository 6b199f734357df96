#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnel {

// The command line of the game (headless runs, replays, traces, screenshots).
struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::string replayPath;
  std::string recordPath;
  std::string tracePath;
  std::string watchPath;
  long frames = -1;
  int scale = 1;            // 0: the largest that fits the display
  bool scaleGiven = false;  // --scale was on the command line (it wins over settings.ini)
  // 0 off, else 1..8: every battle tick re-runs that many ticks and compares.
  int synctest = 0;
  // --cpu P:LEVEL[:SEED]: players under the CPU (level 0: not), and its seed.
  int cpuLevel[2] = {0, 0};
  uint64_t cpuSeed[2] = {1, 1};
  // The folder of settings.ini instead of the user's config folder.
  std::string configFolder;
  // --cpu-seed SEED: the seed of the CPU in bouts against it chosen on the
  // title (default: from the clock).
  std::optional<uint64_t> menuCpuSeed;
  std::vector<std::pair<long, std::string>> screenshots;
  // Online play: --host PORT, or --join ADDR:PORT (joinHost set), input delay.
  int hostPort = 0;
  std::string joinHost;
  int joinPort = 0;
  int delay = 1;
  // --lobby ADDR:PORT (else settings.ini's online.lobby) and --room CODE:
  // a room by code; --host with a lobby makes one.
  std::string lobby;
  std::string room;
};

// Parses argv; on a bad option returns nothing and sets *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

// The text of --help.
std::string OptionsHelp();

}  // namespace varnel
