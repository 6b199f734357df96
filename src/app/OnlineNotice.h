#pragma once

#include <string>
#include <vector>

#include "text/GameText.h"

namespace varnel {

namespace net {
class MatchLink;
}

// What the online page's status line says, kept as a text of the table and
// what fills its blanks (%s, %d, in order), so it is worded in whatever
// language the game shows when it is drawn.
struct OnlineNotice {
  TextKey key = TextKey::OnlineIdle;
  std::vector<std::string> fill;

  std::string Words() const;
  friend bool operator==(const OnlineNotice&, const OnlineNotice&) = default;
};

// The link's state as the page says it: waiting, connecting to `target`,
// connected (the other's name, the ping) or why it closed.
OnlineNotice NoticeOf(const net::MatchLink& link, const std::string& target);

}  // namespace varnel
