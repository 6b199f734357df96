#pragma once

#include <string>

namespace varnel {

struct TPlayer;
struct TWeapon;

// Appends the trace's JSON object for a fighter and the weapon record it
// carries (or null).
void AppendFighterJson(std::string& out, const TPlayer* fighter, const TWeapon& record);

}  // namespace varnel
