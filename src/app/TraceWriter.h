#pragma once

#include <string>

namespace varnel {

class TForm1;

// Builds the trace's JSON line describing the game after a tick. Reading the
// played cues and beeps takes them, so each line has those since the last.
std::string TraceLine(long tick, TForm1& form);

// Appends a double so that it reads back exactly.
void AppendDouble(std::string& out, double value);
// Appends a JSON string.
void AppendJsonString(std::string& out, const std::string& utf8);

}  // namespace varnel
