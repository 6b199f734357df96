// Writes a soak replay: varnel-soak SEED TICKS FILE. What the run goes
// through is printed on standard error.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "SoakScript.h"

namespace {

// A whole decimal number within [lo, hi], and nothing else.
bool ToNumber(const char* text, long long lo, long long hi, long long& out) {
  const char* end = text + std::strlen(text);
  // from_chars stops at the first character it can't use, so "12x" leaves p short of end and is
  // refused; a leading space or plus sign fails outright.
  auto [p, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && p == end && p != text && out >= lo && out <= hi;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: varnel-soak SEED TICKS FILE\n");
    return 2;
  }
  long long seedValue = 0, tickCount = 0;
  if (!ToNumber(argv[1], 0, 4294967295LL, seedValue)) {
    std::fprintf(stderr, "varnel-soak: SEED must be a whole number 0..4294967295, not \"%s\"\n", argv[1]);
    return 2;
  }
  // The game's own bound for --frames.
  if (!ToNumber(argv[2], 1, 2'000'000'000LL, tickCount)) {
    std::fprintf(stderr, "varnel-soak: TICKS must be a whole number 1..2000000000, not \"%s\"\n", argv[2]);
    return 2;
  }
  if (argv[3][0] == '\0') {
    std::fprintf(stderr, "varnel-soak: FILE must not be empty\n");
    return 2;
  }
  // Both casts keep the value: the checks above cap the seed at the largest 32-bit unsigned
  // number, and 2000000000 is below the int limit of 2147483647.
  const uint32_t seed = static_cast<uint32_t>(seedValue);
  const int ticks = static_cast<int>(tickCount);
  varnel::soak::SoakSummary s;
  std::string replay = varnel::soak::MakeSoakReplay(seed, ticks, &s);
  // Opened only once the replay is complete, since opening truncates an existing file. Binary mode
  // keeps each "\n" a single byte on Windows too.
  std::ofstream out(argv[3], std::ios::binary);
  out << replay;
  // Closing flushes the buffer and sets the fail state on error, so the one test below covers
  // opening, writing and flushing.
  out.close();
  if (!out) {
    std::fprintf(stderr, "varnel-soak: cannot write %s\n", argv[3]);
    return 1;
  }
  std::fprintf(
      stderr,
      "bouts: %d training, %d versus, %d with a result; weapons carried: %zu; in bouts: pad attached %d, "
      "detached %d, focus lost %d; loadout backs: %d\n",
      s.bouts[1], s.bouts[2], s.boutsOver, s.weapons.size(), s.padAttachedInBout, s.padDetachedInBout,
      s.focusLostInBout, s.loadoutBacks);
  return 0;
}
