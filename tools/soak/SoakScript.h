#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace varnel::soak {

// What the generator's own copy of the game went through while it wrote a
// soak replay.
struct SoakSummary {
  int bouts[3] = {0, 0, 0};       // entered, by play mode (1 training, 2 versus)
  int boutsOver = 0;              // bouts that reached a result
  std::set<std::string> weapons;  // every weapon a fighter carried
  int padAttachedInBout = 0, padDetachedInBout = 0, focusLostInBout = 0;
  int loadoutBacks = 0;
};

// Writes a replay of `ticks` ticks of seeded random play that wanders through
// the title, the loadout and bouts of both modes with every weapon, pad
// attached and detached mid-bout, focus lost and regained. The generator
// plays against the game itself, run in-process on null backends, so its
// clicks land on the buttons of the screen that is current (and never on the
// title's end button). The same seed gives the same replay.
std::string MakeSoakReplay(uint32_t seed, int ticks, SoakSummary* summary = nullptr);

}  // namespace varnel::soak
