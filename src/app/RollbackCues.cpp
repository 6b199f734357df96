#include "app/RollbackCues.h"

#include <algorithm>

#include "match/Cues.h"
#include "platform/TDXWaveList.h"

namespace varnel {

void RollbackCues::Apply(const rollback::CueAction& action) {
  if (action.kind == rollback::CueAction::Kind::kStart) {
    TWaveCollectionItem* item = waves_.Items(static_cast<int>(CueOf(static_cast<BattleCue>(action.cue))));
    if (item) sounding_.push_back({action.tick, action.cue, item->Start()});
    return;
  }
  // The newest of that tick's copies of the cue: of a tick that made it
  // twice and keeps one, the copy that has sounded longest plays on.
  auto it = std::find_if(sounding_.rbegin(), sounding_.rend(),
                         [&](const Sounding& s) { return s.tick == action.tick && s.cue == action.cue; });
  if (it == sounding_.rend()) return;
  waves_.Stop(it->voice);
  sounding_.erase(std::next(it).base());
}

void RollbackCues::Confirmed(int32_t tick) {
  std::erase_if(sounding_, [&](const Sounding& s) { return s.tick <= tick; });
}

}  // namespace varnel
