#pragma once

#include <string>
#include <string_view>

namespace varnel {

// Names of the keys a player may bind, by Windows virtual-key code (the code
// the keyboard table keeps): the names replays and settings.ini use, as the
// window system spells them on a US layout ("Left", "Keypad 4", "A", "Return").

// The key's name, or "" for a code the game does not name.
std::string KeyName(int vk);
// The code of a name, any letter case; 0 when unknown.
int KeyFromName(std::string_view name);

}  // namespace varnel
