#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/Settings.h"

namespace varnel {

// The rules every binding keeps, whether the controls page or settings.ini
// makes it: no key the game itself reads around the bout (Escape, Enter,
// Space, P, R) or for the training tools (F1-F10, F12), no action left
// without a key or pad control, and no key on two actions (of one player,
// or of both players when both play on the keyboard), no pad control on two
// actions of one player.

// Escape, Enter, Space, P and R.
bool IsReservedKey(int vk);
// The training tools' keys (F1 also shows the online indicator).
bool IsToolKey(int vk);

// Checks the bindings settings.ini gave (`lines`: each binding setting the
// file set, with its line number) against the rules: a line that breaks one
// is skipped (its setting back to the default) and `skip` is told why. Where
// two bindings share a key the later line goes, a default counting as
// earlier than any line, until none does.
void CheckFileBindings(Settings& settings, const std::map<std::string, int>& lines,
                       const std::function<void(const std::string& key, const std::string& why)>& skip);

}  // namespace varnel
