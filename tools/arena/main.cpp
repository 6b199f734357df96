// Plays headless bouts between two kinds of players and prints win rates:
//   varnel-arena [-n BOUTS] [-j THREADS] [--seed S] A B [A B ...]
// A and B: cpu1..cpu5, walk, dive, shoot, random. With no pair given, the
// measuring table: each level against the one below, level 5 against every
// scripted player, level 1 against the walk-and-attack script.
//   varnel-arena --exploit [--levels 1,3,5] [--pairs N] [--band-step PX]
//                [--top K] [--max-rate PERCENT] [--max-runaway SECONDS]
//                [-j THREADS] [--seed S]
// searches for loops that beat the CPU (see ExploitSearch.h) and prints the
// worst per level; it fails (status 1) when a loop's whole interval lies
// above --max-rate, or a bout against the runaway lasts past --max-runaway.
#include <charconv>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Arena.h"
#include "ExploitSearch.h"

namespace {

bool ToInt(const std::string& s, long& out, long lo, long hi) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

int Usage(const char* why) {
  std::fprintf(stderr,
               "varnel-arena: %s\nusage: varnel-arena [-n BOUTS] [-j THREADS] [--seed S] A B [A B ...]\n"
               "       varnel-arena --exploit [--levels 1,3,5] [--pairs N] [--band-step PX] [--top K]\n"
               "                    [--max-rate PERCENT] [--max-runaway SECONDS] [-j THREADS] [--seed S]\n"
               "players: cpu1..cpu5, walk, dive, shoot, random\n",
               why);
  return 2;
}

bool ParseLevels(const std::string& text, std::vector<int>& out) {
  out.clear();
  for (size_t at = 0; at <= text.size();) {
    const size_t comma = std::min(text.find(',', at), text.size());
    long level = 0;
    if (!ToInt(text.substr(at, comma - at), level, 1, 5)) return false;
    out.push_back(static_cast<int>(level));
    at = comma + 1;
  }
  return !out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace varnel::arena;
  long bouts = 128, threads = std::max(1u, std::thread::hardware_concurrency()), seed = 1;
  long pairs = 64, bandStep = 10, top = 12;
  double maxRate = -1;
  long maxRunaway = -1;
  bool exploit = false;
  std::vector<int> levels = {1, 3, 5};
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](long& out, long lo, long hi) { return i + 1 < argc && ToInt(argv[++i], out, lo, hi); };
    if (a == "--exploit") {
      exploit = true;
    } else if (a == "--levels") {
      if (i + 1 >= argc || !ParseLevels(argv[++i], levels))
        return Usage("--levels needs levels 1..5, as 1,3,5");
    } else if (a == "--pairs") {
      if (!value(pairs, 1, 64)) return Usage("--pairs needs a count from 1 to 64");
    } else if (a == "--band-step") {
      if (!value(bandStep, 10, 300)) return Usage("--band-step needs pixels from 10 to 300");
    } else if (a == "--top") {
      if (!value(top, 1, 1000)) return Usage("--top needs a count from 1");
    } else if (a == "--max-rate") {
      long percent = 0;
      if (!value(percent, 0, 100)) return Usage("--max-rate needs a percentage from 0 to 100");
      maxRate = percent / 100.0;
    } else if (a == "--max-runaway") {
      if (!value(maxRunaway, 1, 180)) return Usage("--max-runaway needs seconds from 1 to 180");
    } else if (a == "-n") {
      if (!value(bouts, 1, 10'000'000)) return Usage("-n needs a bout count from 1");
    } else if (a == "-j") {
      if (!value(threads, 1, 1024)) return Usage("-j needs a thread count from 1 to 1024");
    } else if (a == "--seed") {
      if (!value(seed, 0, 1'000'000'000)) return Usage("--seed needs a number from 0 to 1000000000");
    } else if (a == "-h" || a == "--help") {
      return Usage("plays bouts and prints win rates") == 2 ? 0 : 0;
    } else if (!a.empty() && a[0] == '-') {
      return Usage(("unknown option " + a).c_str());
    } else {
      names.push_back(a);
    }
  }
  if (exploit) {
    if (!names.empty()) return Usage("--exploit takes no players");
    SearchOptions o;
    o.levels = levels;
    o.pairs = static_cast<int>(pairs);
    o.bandStep = static_cast<int>(bandStep);
    o.threads = static_cast<int>(threads);
    o.seed = static_cast<uint64_t>(seed);
    const std::vector<CellResult> results = Search(o, LoadArt());
    return PrintSearch(results, levels, static_cast<int>(top), maxRate,
                       maxRunaway < 0 ? -1 : maxRunaway * 60);
  }
  if (names.empty())
    names = {"cpu2", "cpu1", "cpu3", "cpu2", "cpu4",  "cpu3", "cpu5",   "cpu4", "cpu5",
             "walk", "cpu5", "dive", "cpu5", "shoot", "cpu5", "random", "cpu1", "walk"};
  if (names.size() % 2) return Usage("players come in pairs");
  std::vector<std::pair<Entrant, Entrant>> matches;
  for (size_t i = 0; i < names.size(); i += 2) {
    auto a = EntrantNamed(names[i]), b = EntrantNamed(names[i + 1]);
    if (!a || !b) return Usage(("unknown player " + (a ? names[i + 1] : names[i])).c_str());
    matches.emplace_back(*a, *b);
  }
  const Art art = LoadArt();
  std::printf(
      "| A | B | bouts | A wins | B wins | draws | A's rate (95 %% interval) | mean bout | CPU decision mean "
      "/ 99.9 %% / worst | worst decision's steps |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const auto& [a, b] : matches) {
    const Result r =
        Run(a, b, static_cast<int>(bouts), static_cast<int>(threads), static_cast<uint64_t>(seed), art);
    const Interval iv = Wilson(r.winsA, r.bouts);
    std::printf(
        "| %s | %s | %d | %d | %d | %d | %.3f (%.3f–%.3f) | %.1f s | %.1f µs / %.0f µs / %.0f µs | %ld |\n",
        a.name.c_str(), b.name.c_str(), r.bouts, r.winsA, r.winsB, r.draws,
        r.bouts ? double(r.winsA) / r.bouts : 0.0, iv.lo, iv.hi, r.meanTicks / 60.0, r.meanDecisionUs,
        r.thousandthDecisionUs, r.worstDecisionUs, r.worstDecisionSteps);
    std::fflush(stdout);
  }
  return 0;
}
