#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "replay/BoutReplay.h"

namespace varnel {

// What one side keeps of a bout whose two games came apart: its replay and
// its trace lines, written beside the settings so the fault can be found.
// Both sides write theirs, named by the date (UTC), the tick found and the
// side, e.g. desync-20261218-201500-tick120-host.vrp and ...-host.trace,
// so the four files of one desync sort together and say whose each is.
struct DesyncFiles {
  std::filesystem::path folder;
  std::string role;  // "host" or "guest"
  int32_t tick = 0;
  int64_t date = 0;  // seconds since 1970-01-01 UTC

  // The names without their extension.
  std::string Stem() const;
  // Writes both atomically (making the folder if need be); on success the
  // path of both without extension, else nothing and *error says why.
  std::optional<std::filesystem::path> Write(const replay::BoutReplay& replay, const std::string& trace,
                                             std::string* error) const;
};

}  // namespace varnel
