/*
 * Saves a desynced bout as a replay and a trace that share one stem, built from the date, tick and
 * role. Write stops at the first failure, so a replay already written stays when the trace fails.
 */
#include "app/DesyncFiles.h"

#include <ctime>
#include <system_error>

#include "platform/AtomicFile.h"
#include "replay/ReplayWriter.h"

namespace varnel {

std::string DesyncFiles::Stem() const {
  std::time_t when = static_cast<std::time_t>(date);
  std::tm utc{};
  gmtime_r(&when, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return "desync-" + std::string(stamp) + "-tick" + std::to_string(tick) + "-" + role;
}

std::optional<std::filesystem::path> DesyncFiles::Write(const replay::BoutReplay& replay,
                                                        const std::string& trace, std::string* error) const {
  if (folder.empty()) {
    *error = "there is no config folder";
    return std::nullopt;
  }
  std::error_code ec;
  // With an error_code this does not throw; a folder that could not be made shows up as a failed
  // write below.
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path stem = folder / Stem();
  for (const auto& [extension, bytes] :
       {std::pair<const char*, std::string>{".vrp", replay::EncodeReplay(replay)},
        std::pair<const char*, std::string>{".trace", trace}}) {
    std::filesystem::path path = stem;
    // Appends to the copy, leaving stem bare for the second file and the return value.
    path += extension;
    if (platform::WriteFileAtomically(path, bytes, {}, error) != platform::WriteResult::kWritten)
      return std::nullopt;
  }
  return stem;
}

}  // namespace varnel
