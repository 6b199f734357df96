#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::platform {

// The player's gamecontrollerdb.txt, sifted before the pad layer is given
// it: only well-formed mappings for this system, each pad (GUID) once (the
// last line for it wins, as it would when added one after the other), at
// most kMaxMappings. The pad layer's own adding is slow for long files
// (each new mapping is looked for among all before it), so the file is read
// with a bound and sifted here in one pass.
struct ControllerMappings {
  static constexpr size_t kMaxFileBytes = 4u << 20;
  static constexpr size_t kMaxMappings = 4096;

  std::vector<std::string> kept;  // whole lines, in the file's order
  size_t malformed = 0, otherSystems = 0, repeated = 0, overLimit = 0;
  int firstMalformedLine = 0;

  // Reads mapping lines ("GUID,name,element:binding,...,platform:NAME,"):
  // comments (#) and blank lines are fine and uncounted.
  static ControllerMappings Sift(std::string_view text, std::string_view system);

  // One line saying what was skipped, or "" when nothing was worth a word
  // (lines for other systems alone are normal in the shared files).
  std::string Report(const std::string& file) const;
};

}  // namespace varnel::platform
