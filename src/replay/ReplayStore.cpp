#include "replay/ReplayStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/AtomicFile.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"

namespace varnel::replay {
namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".vrp";

std::string WeaponSlug(const ReplayWeapon& weapon) {
  const char* category = weapon.category == 0 ? "sword" : weapon.category == 2 ? "magic" : "knife";
  return category + std::to_string(weapon.index);
}

bool AllOf(const std::string& s, size_t from, size_t count, bool (*ok)(char)) {
  if (s.size() < from + count) return false;
  return std::all_of(s.begin() + from, s.begin() + from + count, ok);
}

}  // namespace

std::string ReplayFileName(const ReplayHeader& header, int copy) {
  std::time_t seconds = static_cast<std::time_t>(header.date);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string name =
      std::string(stamp) + "_" + WeaponSlug(header.side[0].weapon) + "_" + WeaponSlug(header.side[1].weapon);
  if (copy > 1) name += "_" + std::to_string(copy);
  return name + kExtension;
}

bool IsReplayFileName(const std::string& name) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto slug = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'; };
  const size_t ext = std::strlen(kExtension);
  return name.size() > 16 + ext && AllOf(name, 0, 8, digit) && name[8] == '-' && AllOf(name, 9, 6, digit) &&
         name[15] == '_' && AllOf(name, 16, name.size() - 16 - ext, slug) &&
         name.compare(name.size() - ext, ext, kExtension) == 0;
}

fs::path ReplayStore::DefaultFolder(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && xdgDataHome[0] == '/') return fs::path(xdgDataHome) / "varnel" / "replays";
  if (home && home[0]) return fs::path(home) / ".local" / "share" / "varnel" / "replays";
  return {};
}

fs::path ReplayStore::DefaultFolder() {
  return DefaultFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::optional<fs::path> ReplayStore::Save(const BoutReplay& replay, std::string* error) const {
  auto fail = [&](const std::string& message) -> std::optional<fs::path> {
    if (error) *error = message;
    return std::nullopt;
  };
  if (folder_.empty()) return fail("no folder for replays (neither XDG_DATA_HOME nor HOME is set)");
  std::string bytes = EncodeReplay(replay);
  // Never write a file the reader would refuse.
  std::string why;
  if (!DecodeReplay(bytes, &why)) return fail("the bout's replay is not valid: " + why);

  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return fail("cannot make the folder " + folder_.string() + ": " + ec.message());
  for (int copy = 1; copy <= 100; ++copy) {
    fs::path path = folder_ / ReplayFileName(replay.header, copy);
    platform::WriteResult result = platform::WriteFileAtomically(path, bytes, {.replace = false}, &why);
    if (result == platform::WriteResult::kExists) continue;
    if (result == platform::WriteResult::kFailed) return fail(why);
    Prune();
    return path;
  }
  return fail("too many replays of the same second in " + folder_.string());
}

std::optional<fs::path> ReplayStore::SaveOrReport(const BoutReplay& replay, std::ostream& err) const {
  std::string why;
  std::optional<fs::path> saved = Save(replay, &why);
  if (!saved) err << "varnel: the bout's replay was not saved: " << why << '\n';
  return saved;
}

std::vector<fs::path> ReplayStore::Files() const {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (IsReplayFileName(it->path().filename().string()) && it->is_regular_file(typeError))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a > b; });
  return files;
}

std::vector<ReplayEntry> ReplayStore::List(size_t limit) const {
  std::vector<ReplayEntry> entries;
  for (const fs::path& file : Files()) {
    if (entries.size() >= limit) break;
    ReplayEntry entry;
    entry.path = file;
    if (std::optional<BoutReplay> replay = LoadReplayFile(file, &entry.error)) {
      entry.header = replay->header;
      entry.ticks = replay->ticks;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool ReplayStore::Remove(const fs::path& file, std::string* error) const {
  if (file.parent_path() != folder_ || !IsReplayFileName(file.filename().string())) {
    if (error) *error = file.string() + " is not one of the saved replays";
    return false;
  }
  std::error_code ec;
  if (!fs::remove(file, ec)) {
    if (error) *error = "cannot remove " + file.string() + ": " + (ec ? ec.message() : "no such file");
    return false;
  }
  return true;
}

void ReplayStore::Prune() const {
  std::vector<fs::path> files = Files();
  std::error_code ec;
  for (size_t i = kKeep; i < files.size(); ++i) fs::remove(files[i], ec);
}

std::optional<BoutReplay> LoadReplayFile(const fs::path& path, std::string* error) {
  auto fail = [&](const std::string& message) -> std::optional<BoutReplay> {
    if (error) *error = path.string() + ": " + message;
    return std::nullopt;
  };
  // Non-blocking, so a named pipe given by mistake cannot hang the game.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return fail("not a regular file");
  }
  // One byte past the limit tells an oversized file (the reader refuses it).
  std::string bytes(std::min<size_t>(static_cast<size_t>(info.st_size), kMaxFileBytes) + 1, '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      close(fd);
      return fail(std::strerror(err));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  bytes.resize(got);
  std::string why;
  std::optional<BoutReplay> replay = DecodeReplay(bytes, &why);
  if (!replay) return fail(why);
  return replay;
}

}  // namespace varnel::replay
