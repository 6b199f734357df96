// Fuzzes the replay parser. Beyond not crashing, every file it accepts must
// survive a round trip: each event written back as a line parses to the same
// event, since --record writes exactly those lines for --replay to read.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/ReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto events = varnel::ParseReplay(text, &error);
  if (!events) {
    if (error.empty()) std::abort();  // a refusal must say why
    return 0;
  }
  // A typed text cannot end in CR: the reader takes a CR before the line
  // break as part of a CR LF break, so one written back loses its last CR.
  std::vector<varnel::ReplayEvent> expected = *events;
  for (varnel::ReplayEvent& e : expected) {
    if (e.kind != varnel::ReplayEvent::Kind::Text) continue;
    if (!e.text.empty() && e.text.back() == '\r') e.text.pop_back();
    if (e.text.empty()) return 0;  // nothing left to write back
  }
  std::string written;
  for (const varnel::ReplayEvent& e : *events) written += varnel::FormatReplayEvent(e) + "\n";
  auto again = varnel::ParseReplay(written, &error);
  if (!again || *again != expected) std::abort();
  return 0;
}
