#include "match/RulesHash.h"

#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "match/Catalogue.h"
#include "rollback/RulesFingerprint.h"

namespace varnel {

uint64_t RulesHash(const SideArt& player1Art, const SideArt& player2Art) {
  // Kept by the sizes' bytes: a run has one pair (a test may make others).
  struct Known {
    SideArt art[2];
    uint64_t hash;
  };
  static std::mutex lock;
  static std::vector<Known> known;
  std::lock_guard<std::mutex> hold(lock);
  for (const Known& k : known)
    if (std::memcmp(&k.art[0], &player1Art, sizeof(SideArt)) == 0 &&
        std::memcmp(&k.art[1], &player2Art, sizeof(SideArt)) == 0)
      return k.hash;
  const std::vector<FighterDef> weapons = CatalogueFighters();
  const uint64_t hash = rollback::RulesFingerprint(weapons, player1Art, player2Art);
  known.push_back({{player1Art, player2Art}, hash});
  return hash;
}

}  // namespace varnel
