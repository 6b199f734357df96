/*
 * Keeps bouts as files in one folder: a replay is encoded, decoded again as a check, written under
 * a name made from its header, and then older files are pruned. Listing and pruning both start
 * from Files, and a name must pass IsReplayFileName before a file is listed, renamed or removed.
 * Both read just a file's head, through ReadReplayEntry, while LoadReplayFile reads the whole.
 * ReplayListing adds a cache of those heads, filled by a background thread that List joins before
 * it reads the cache.
 */
#include "replay/ReplayStore.h"

#include <fcntl.h>
#include <stdio.h>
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
constexpr const char* kKeptMark = "_kept";

// Category 0 gives sword, 2 gives magic and other values knife, so category 2 with index 0 becomes
// magic0. The result must stay within the characters IsReplayFileName allows, or Files would skip
// the saved file.
std::string WeaponSlug(const ReplayWeapon& weapon) {
  const char* category = weapon.category == 0 ? "sword" : weapon.category == 2 ? "magic" : "knife";
  return category + std::to_string(weapon.index);
}

bool AllOf(const std::string& s, size_t from, size_t count, bool (*ok)(char)) {
  if (s.size() < from + count) return false;
  return std::all_of(s.begin() + from, s.begin() + from + count, ok);
}

}  // namespace

// The stamp has fixed-width fields, so comparing names as text compares times. Copy 1 adds
// nothing; copy 2 puts _2 before the extension.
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
  // In 20261218-170019_sword1_magic0.vrp the stamp and its underscore fill places 0 to 15, the
  // slug is the 13 characters from 16, and .vrp is the last 4. The size test must stay first: it
  // keeps the fixed indexes in range and the subtraction from wrapping.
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
  // A taken name comes back as kExists and the next copy number is tried, up to 100 names; a
  // failed write ends the save at once.
  for (int copy = 1; copy <= 100; ++copy) {
    fs::path path = folder_ / ReplayFileName(replay.header, copy);
    platform::WriteResult result =
        platform::WriteFileAtomically(path, bytes, {.replace = false, .beforeRename = {}}, &why);
    if (result == platform::WriteResult::kExists) continue;
    if (result == platform::WriteResult::kFailed) return fail(why);
    // Pruning waits until the new file is written, so a failed save costs no older replay. The
    // path goes along because the file's disk time alone might not rank it newest.
    Prune(path);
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
  // A missing folder sets ec at once and gives an empty list; an error midway ends the walk with
  // what was found so far.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // The entry's own type: a link named like a replay is not one.
    if (IsReplayFileName(it->path().filename().string()) &&
        fs::is_regular_file(it->symlink_status(typeError)))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a > b; });
  return files;
}

std::vector<ReplayEntry> ReplayStore::List(size_t limit) const {
  std::vector<ReplayEntry> entries;
  for (const fs::path& file : Files()) {
    if (entries.size() >= limit) break;
    entries.push_back(ReadReplayEntry(file));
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
    // remove also returns false, with ec clear, when nothing was there, hence the two messages.
    if (error) *error = "cannot remove " + file.string() + ": " + (ec ? ec.message() : "no such file");
    return false;
  }
  return true;
}

bool ReplayStore::IsKept(const fs::path& file) {
  const std::string name = file.filename().string();
  const std::string tail = std::string(kKeptMark) + kExtension;
  return IsReplayFileName(name) && name.size() > tail.size() &&
         name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

std::optional<fs::path> ReplayStore::Keep(const fs::path& file, bool kept, std::string* error) const {
  auto fail = [&](const std::string& why) -> std::optional<fs::path> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (file.parent_path() != folder_ || !IsReplayFileName(file.filename().string()))
    return fail(file.string() + " is not one of the saved replays");
  // Already as asked, so the disk is not touched. Past this point a false `kept` means the name
  // does end in the mark, so cutting the mark's length off the stem cannot run short.
  if (IsKept(file) == kept) return file;
  std::string stem = file.stem().string();
  if (kept)
    stem += kKeptMark;
  else
    stem.resize(stem.size() - std::strlen(kKeptMark));
  const fs::path to = folder_ / (stem + kExtension);
  // Never over another file: a bout of the same name may have come since.
  bool moved = renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
  // A file system without that rename: a second link, which fails on a file there too.
  if (!moved && errno == EINVAL) moved = link(file.c_str(), to.c_str()) == 0 && unlink(file.c_str()) == 0;
  if (!moved)
    return fail("cannot rename " + file.string() + " to " + to.filename().string() + ": " +
                std::strerror(errno));
  return to;
}

void ReplayStore::Prune(const fs::path& saved) const {
  struct Aged {
    fs::path path;
    timespec mtime;
  };
  std::vector<Aged> written;
  for (const fs::path& file : Files()) {
    // Left out here, so neither the new file nor a kept one can be removed below.
    if (file == saved || IsKept(file)) continue;
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // Only what the game itself wrote: a file that is not a replay keeps
    // its place whatever its name.
    if (!ReadReplayEntry(file).header) continue;
    written.push_back({file, info.st_mtim});
  }
  // The new file counts as one more: with 199 others the total is exactly 200 and nothing goes.
  // With 201 others, sorted places 199 and 200 are removed.
  if (written.size() < kKeep) return;
  // Newest first by the time on the disk; the name breaks a tie.
  std::sort(written.begin(), written.end(), [](const Aged& a, const Aged& b) {
    if (a.mtime.tv_sec != b.mtime.tv_sec) return a.mtime.tv_sec > b.mtime.tv_sec;
    if (a.mtime.tv_nsec != b.mtime.tv_nsec) return a.mtime.tv_nsec > b.mtime.tv_nsec;
    return a.path > b.path;
  });
  // The one just saved is one of the kKeep.
  for (size_t i = kKeep - 1; i < written.size(); ++i) unlink(written[i].path.c_str());
}

ReplayEntry ReadReplayEntry(const fs::path& path) {
  ReplayEntry entry;
  entry.path = path;
  auto fail = [&](const std::string& why) {
    entry.error = path.string() + ": " + why;
    return entry;
  };
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  // Checked on the open descriptor, so the file tested is the very one that is read.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return fail("not a regular file");
  }
  std::string bytes(kMaxHeadBytes, '\0');
  size_t got = 0;
  // A read may return less than asked, so it is repeated until the buffer is full or the file
  // ends. An error also ends the loop, and the decoder then judges the bytes that did arrive.
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  bytes.resize(got);
  std::string why;
  std::optional<BoutReplay> head = DecodeReplayHead(bytes, &why);
  if (!head) return fail(why);
  entry.header = head->header;
  entry.ticks = head->ticks;
  return entry;
}

ReplayListing::~ReplayListing() {
  // Destroying a joinable std::thread ends the program, and this thread uses the object's mutex
  // and map, so it must finish first.
  if (warming_.joinable()) warming_.join();
}

void ReplayListing::Warm(const ReplayStore& store, size_t limit) {
  // Assigning over a joinable thread would end the program too. The store is captured by value so
  // the thread does not depend on the caller's object; the returned list is dropped, as filling
  // kept_ is the point.
  if (warming_.joinable()) warming_.join();
  warming_ = std::thread([this, store, limit] { Read(store, limit); });
}

std::vector<ReplayEntry> ReplayListing::List(const ReplayStore& store, size_t limit) {
  // mutex_ guards kept_ but not warming_, so Warm and List are to be called from one thread.
  if (warming_.joinable()) warming_.join();
  return Read(store, limit);
}

std::vector<ReplayEntry> ReplayListing::Read(const ReplayStore& store, size_t limit) {
  std::lock_guard<std::mutex> hold(mutex_);
  std::vector<ReplayEntry> entries;
  std::map<fs::path, Kept> seen;
  for (const fs::path& file : store.Files()) {
    if (entries.size() >= limit) break;
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0) continue;
    auto it = kept_.find(file);
    // Size and time, to the nanosecond, must both match. Failed reads are kept too, so a broken
    // file is not opened again until it changes.
    const bool same = it != kept_.end() && it->second.size == static_cast<uintmax_t>(info.st_size) &&
                      it->second.mtime.tv_sec == info.st_mtim.tv_sec &&
                      it->second.mtime.tv_nsec == info.st_mtim.tv_nsec;
    Kept kept =
        same ? it->second : Kept{static_cast<uintmax_t>(info.st_size), info.st_mtim, ReadReplayEntry(file)};
    entries.push_back(kept.entry);
    seen.emplace(file, std::move(kept));
  }
  // Files gone or no longer listed are forgotten.
  kept_ = std::move(seen);
  return entries;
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
  // For a 500-byte file the buffer has 501 bytes, so the loop ends on a read of 0; past the limit
  // it ends with the buffer full.
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may change errno, so the reason is saved first. Unlike in ReadReplayEntry, a read
      // error fails the load outright.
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
