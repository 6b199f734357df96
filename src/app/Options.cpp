/*
 * Turns the command line into an Options value, or into an error text when it cannot be used.
 * ParseOptions walks the arguments once from left to right, checks numbers with ToLong and stops
 * at the first bad argument. Checks that involve two options wait until the walk is over, so the
 * order in which they were typed does not matter; Conflict, which compares paths through SameFile,
 * is the last of them. OptionsHelp stands apart and shares no data with the parser.
 */
#include "app/Options.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "lobby/DirectCode.h"
#include "lobby/Endpoint.h"
#include "lobby/RoomCode.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Whether two paths name one file: the same file when both exist (through
// links and "./"), else the same resolved path. "-" is standard output.
bool SameFile(const std::string& a, const std::string& b) {
  // An empty path is an option that was not given, so it clashes with nothing.
  if (a.empty() || b.empty() || a == "-" || b == "-") return false;
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  // An output may not exist yet. weakly_canonical resolves the part of a path that exists and
  // tidies the rest, so new/a.txt and new/../new/a.txt compare equal. A path that cannot be
  // resolved counts as different, so it does not refuse the run.
  const fs::path ra = fs::weakly_canonical(a, ec);
  if (ec) return false;
  const fs::path rb = fs::weakly_canonical(b, ec);
  return !ec && ra == rb;
}

// Options that can run together only by spoiling each other: an output over
// an input or two outputs in one file, and a watched replay online.
std::string Conflict(const Options& o) {
  if (!o.watchPath.empty() && o.hostPort != 0)
    return "--watch and --host: a watched replay is not played online";
  if (!o.watchPath.empty() && !o.joinHost.empty())
    return "--watch and --join: a watched replay is not played online";
  struct Named {
    const char* option;
    std::string path;
    bool output;
  };
  // Inputs stand before outputs, so in a mixed pair the message names the input first: --replay
  // a.txt with --record ./a.txt gives "--replay and --record name the same file ./a.txt".
  std::vector<Named> files = {{"--replay", o.replayPath, false},
                              {"--watch", o.watchPath, false},
                              {"--record", o.recordPath, true},
                              {"--trace", o.tracePath, true}};
  for (const auto& shot : o.screenshots) files.push_back({"--screenshot", shot.second, true});
  // j starts after i, so a pair is looked at once and no entry meets itself.
  for (size_t i = 0; i < files.size(); ++i)
    for (size_t j = i + 1; j < files.size(); ++j) {
      const Named& a = files[i];
      const Named& b = files[j];
      // Two inputs may share a file, since neither writes it.
      if (!a.output && !b.output) continue;
      // Two screenshots in one file is asking for the later one.
      if (std::string_view(a.option) == b.option) continue;
      if (SameFile(a.path, b.path))
        return std::string(a.option) + " and " + b.option + " name the same file " + b.path +
               (a.output && b.output ? ": both would write it" : ": it would be written over while read");
    }
  return "";
}

// Reads a whole decimal number within lo..hi. from_chars skips no leading space and takes no plus
// sign, and the end check refuses trailing text, so "12x" and "" both fail. out is set before the
// range check: "9" against 1..8 returns false but leaves 9 in out, so a caller must not use it
// after false.
bool ToLong(const std::string& s, long& out, long lo, long hi) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

}  // namespace

// args must not hold the program's name: parsing starts at index 0 and refuses whatever is not a
// known option. A repeated --record or --scale counts with its last value, while --screenshot adds
// to a list. error may be null.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument by moving i onto it, and the loop's own ++i then steps past it. The
    // reference a stays bound to the option. An empty argument fails like a missing one, because
    // an empty string in Options means "not given".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return !out.empty();
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      // Only a flag: parsing goes on, so a bad option after --help still fails the whole command
      // line.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--replay") {
      if (!value(o.replayPath)) return fail("--replay needs a file");
    } else if (a == "--record") {
      if (!value(o.recordPath)) return fail("--record needs a file");
    } else if (a == "--trace") {
      if (!value(o.tracePath)) return fail("--trace needs a file or -");
    } else if (a == "--frames") {
      // 0 is a real tick count here; the default of -1 is what stands for no limit in the
      // screenshot check below. The upper bound fits a 32-bit long.
      if (!value(v) || !ToLong(v, o.frames, 0, 2'000'000'000))
        return fail("--frames needs a tick count N >= 0");
    } else if (a == "--scale") {
      long k = 0;  // auto
      // For "auto" the number is not parsed and k keeps its 0. A typed 0 is refused, as the range
      // starts at 1.
      if (!value(v) || (v != "auto" && !ToLong(v, k, 1, 4)))
        return fail("--scale needs K = 1, 2, 3, 4 or auto");
      o.scale = static_cast<int>(k);
      o.scaleGiven = true;
    } else if (a == "--watch") {
      if (!value(o.watchPath)) return fail("--watch needs a bout replay file");
    } else if (a == "--synctest") {
      long n = 0;
      if (!value(v) || !ToLong(v, n, 1, 8)) return fail("--synctest needs N = 1..8");
      o.synctest = static_cast<int>(n);
    } else if (a == "--cpu") {
      // P:LEVEL, or P:LEVEL:SEED for another of its reproducible bouts.
      long player = 0, level = 0, seed = 1;
      // With "2:3:77", c1 is 1 and c2 is 3, which gives player 2, level 3 and seed 77. With "2:3",
      // c2 is npos, the level runs to the end and the seed stays 1. A further colon lands in the
      // seed text and makes ToLong fail. The c1 test must come first, since the substr calls after
      // it rely on a found colon.
      const size_t c1 = value(v) ? v.find(':') : std::string::npos;
      const size_t c2 = c1 == std::string::npos ? c1 : v.find(':', c1 + 1);
      if (c1 == std::string::npos || !ToLong(v.substr(0, c1), player, 1, 2) ||
          !ToLong(v.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1), level, 1, 5) ||
          (c2 != std::string::npos && !ToLong(v.substr(c2 + 1), seed, 0, 2'000'000'000)))
        return fail("--cpu needs P:LEVEL (P = 1 or 2, LEVEL = 1..5), optionally :SEED");
      // ToLong has held player to 1..2, so the index is 0 or 1. Giving --cpu once for each player
      // fills both entries.
      o.cpuLevel[player - 1] = static_cast<int>(level);
      o.cpuSeed[player - 1] = static_cast<uint64_t>(seed);
    } else if (a == "--config") {
      if (!value(o.configFolder)) return fail("--config needs a folder");
    } else if (a == "--host") {
      long port = 0;
      // Port 0 is refused because hostPort == 0 means "not hosting" in the checks after the loop.
      if (!value(v) || !ToLong(v, port, 1, 65535)) return fail("--host needs PORT = 1..65535");
      o.hostPort = static_cast<int>(port);
    } else if (a == "--join") {
      // ADDR:PORT; an IPv6 address goes in brackets: [::1]:7650.
      long port = 0;
      // The last colon splits off the port, so those inside an IPv6 address stay in the host:
      // "[::1]:7650" gives "[::1]", then "::1" without its brackets, and port 7650.
      const size_t c = value(v) ? v.rfind(':') : std::string::npos;
      std::string host = c == std::string::npos ? "" : v.substr(0, c);
      if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
      // A missing value or colon leaves host empty, so this stops before c + 1 is worked out from
      // npos.
      if (host.empty() || !ToLong(v.substr(c + 1), port, 1, 65535))
        return fail("--join needs ADDR:PORT (an IPv6 address in brackets)");
      o.joinHost = host;
      o.joinPort = static_cast<int>(port);
    } else if (a == "--lobby") {
      // The parsed endpoint serves only as a check; Options keeps the text as typed.
      auto at = value(v) ? lobby::Endpoint::Parse(v) : std::nullopt;
      if (!at || at->family != 4) return fail("--lobby needs ADDR:PORT with a numeric IPv4 address");
      o.lobby = v;
    } else if (a == "--room") {
      // Either form of code is enough. Both calls only check it, and room keeps the user's
      // spelling, not a normalized one.
      if (!value(v) || (!lobby::NormalizeRoomCode(v) && !lobby::EndpointOfDirectCode(v)))
        return fail("--room needs a room's code: six letters, or twelve without a lobby");
      o.room = v;
    } else if (a == "--delay") {
      long n = 0;
      if (!value(v) || !ToLong(v, n, 0, 4)) return fail("--delay needs N = 0..4");
      o.delay = static_cast<int>(n);
    } else if (a == "--cpu-seed") {
      long seed = 0;
      if (!value(v) || !ToLong(v, seed, 0, 2'000'000'000))
        return fail("--cpu-seed needs SEED = 0..2000000000");
      // The field is optional, so a given seed of 0 stays distinct from no seed at all.
      o.menuCpuSeed = static_cast<uint64_t>(seed);
    } else if (a == "--screenshot") {
      size_t colon;
      long n = 0;
      // The first colon ends the tick, so the file name may hold more of them: "30:a:b.png" is
      // tick 30 and file "a:b.png". The last test refuses "30:", which names no file.
      if (!value(v) || (colon = v.find(':')) == std::string::npos ||
          !ToLong(v.substr(0, colon), n, 1, 2'000'000'000) || colon + 1 >= v.size())
        return fail("--screenshot needs N:FILE.png with a tick N >= 1 (tick 0 is never drawn)");
      o.screenshots.emplace_back(n, v.substr(colon + 1));
    } else {
      return fail("unknown option \"" + a + "\" (see --help)");
    }
  }
  // A shot after the last tick would silently never be taken.
  for (const auto& [n, path] : o.screenshots)
    if (o.frames >= 0 && n > o.frames)
      return fail("--screenshot " + std::to_string(n) + ":" + path + " comes after the last tick (--frames " +
                  std::to_string(o.frames) + ")");
  if (o.hostPort != 0 && !o.joinHost.empty()) return fail("--host and --join: one side cannot be both");
  // A room already settles whom to play, so it excludes the other ways into a match as well as a
  // watched replay.
  if (!o.room.empty() && (o.hostPort != 0 || !o.joinHost.empty() || !o.watchPath.empty()))
    return fail("--room joins a room: not with --host, --join or --watch");
  if (std::string why = Conflict(o); !why.empty()) return fail(why);
  return o;
}

// The ranges and defaults in this text are typed by hand. A change to a limit in ParseOptions or
// to an initial value in Options has to be repeated here, for example 0..4 and default 1 for
// --delay.
std::string OptionsHelp() {
  return "usage: varnel [options]\n"
         "  --headless             no window and no audio device; ticks run back to back\n"
         "  --replay FILE          feed the input events of FILE at their ticks\n"
         "  --record FILE          write every input event received, as a replay\n"
         "  --frames N             after tick N, close through the normal close path and exit 0\n"
         "  --trace FILE           after every tick, append one JSON line of state (- = stdout)\n"
         "  --screenshot N:FILE    after tick N, write the presented frame as PNG (repeatable)\n"
         "  --scale K|auto         window scaled K times (1..4), nearest neighbour; auto: the\n"
         "                         largest that fits the display (too large a K falls back to it)\n"
         "  --synctest N           every battle tick, restore the state of N ticks earlier (1..8),\n"
         "                         step it again to now and compare hashes; exit 4 at a difference\n"
         "  --cpu P:LEVEL[:SEED]   player P (1 or 2) is played by the CPU at LEVEL (1..5)\n"
         "  --config DIR           read and write settings.ini in DIR (default $XDG_CONFIG_HOME/varnel,\n"
         "                         else ~/.config/varnel); gamecontrollerdb.txt there adds pad mappings;\n"
         "                         bouts are kept in DIR/replays (default $XDG_DATA_HOME/varnel/replays)\n"
         "  --host PORT            online: host a match on PORT (the other joins)\n"
         "  --join ADDR:PORT       online: join the match hosted at ADDR:PORT ([IPv6]:PORT)\n"
         "  --delay N              online: input delay in ticks (0..4, default 1; the host's counts)\n"
         "  --lobby ADDR:PORT      online: the lobby for rooms by code (else settings.ini's online.lobby);\n"
         "                         with it --host PORT makes a room and shows its code\n"
         "  --room CODE            online: join the room of that code (twelve letters: no lobby needed)\n"
         "  --cpu-seed SEED        the CPU's seed in a bout against it from the menu (default: the clock)\n"
         "  --watch FILE           play a saved bout replay (headless: as fast as possible, exit 6\n"
         "                         where it no longer matches this game)\n"
         "  --version              the game's version\n"
         "  --help                 this list\n"
         "\n"
         "How to play: the title and the loadout use the mouse. On the title's menu, マルチプレイ is a\n"
         "bout of two players, トレーニング training (player 2 carries player 1's weapon), and CONFIG\n"
         "opens 設定, the settings (name, full screen, volumes, controls). save.dat is never written.\n"
         "Moves          player 1 (keyboard)            player 2 (first game pad)\n"
         "  walk         Left, Right (keypad 4, 6)      stick left/right\n"
         "  dash         tap a direction twice          the same on the stick\n"
         "  jump         X, held for a higher jump      button 1\n"
         "  attack       Z                              button 0\n"
         "  up, down     Up+Z, Down+Z (keypad 8, 2)     stick up/down + button 0\n"
         "  air attack   Z in the air                   button 0 in the air\n"
         "Down+Z with a magic weapon also fires its shot; フリューゲル jumps again when jump is pressed\n"
         "in the air. Player 2 can also play on the keyboard (A/D/W/S, G jump, F attack) once chosen on\n"
         "the title's controls page.\n"
         "In a bout: P, Enter or a pad's Start pauses and goes on, Esc leaves.\n"
         "After the result: R or a pad's Start plays the same bout again, Space goes to the title.\n"
         "Training: F1 hit boxes, F2 frame data, F3 inputs, F4 pause, F5 frame advance, F6 save, F7 load,\n"
         "F8 refill hit points, F9 record the dummy, F10 the dummy's mode, F12 the keys on screen.\n"
         "Watching a replay (--watch, or リプレイ on the game menu): Space pause, Right one tick while\n"
         "paused, 1/2/4 speed, Left back 5 s, Home the start, F1 hit boxes, F3 inputs, Esc leaves.\n";
}

}  // namespace varnel
