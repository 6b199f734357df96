// Writes a soak replay: varnel-soak SEED TICKS FILE. What the run goes
// through is printed on standard error.
#include <cstdio>
#include <fstream>
#include <string>

#include "SoakScript.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: varnel-soak SEED TICKS FILE\n");
    return 2;
  }
  const uint32_t seed = static_cast<uint32_t>(std::stoul(argv[1]));
  const int ticks = std::stoi(argv[2]);
  varnel::soak::SoakSummary s;
  std::string replay = varnel::soak::MakeSoakReplay(seed, ticks, &s);
  std::ofstream out(argv[3], std::ios::binary);
  out << replay;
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
