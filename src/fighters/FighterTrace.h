#pragma once

#include <string>

namespace varnel {

class TPlayer;

// Appends the trace's JSON object for a fighter (or null).
void AppendFighterJson(std::string& out, const TPlayer* fighter);

}  // namespace varnel
