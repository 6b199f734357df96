#include "app/RematchPrompt.h"

#include <cstdio>

#include "text/GameText.h"

namespace varnel {

void RematchPrompt::Keys(bool rematch, bool back) {
  if (answer_) return;
  if (!rematch && !back) {
    armed_ = true;
    return;
  }
  // Both at once: going back wins, it is the one that cannot be misread.
  if (armed_) answer_ = !back;
}

std::string RematchPrompt::Line(std::optional<bool> own, std::optional<bool> other,
                                const std::string& otherName) {
  const std::string& name = otherName.empty() ? Text(TextKey::NamelessSwordsman) : otherName;
  auto format = [&](TextKey key) { return TextWith(key, {name}); };
  if (own == true) return format(TextKey::OnlineWaitingForAnswer);
  const std::string& keys = Text(TextKey::ResultKeys);
  return other == true ? format(TextKey::OnlineOtherWantsRematch) + "  " + keys : keys;
}

}  // namespace varnel
