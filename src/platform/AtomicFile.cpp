#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace varnel::platform {
namespace fs = std::filesystem;

namespace {

std::string Why(const std::string& what, const fs::path& path, int err) {
  return what + " " + path.string() + ": " + std::strerror(err);
}

// Renames without replacing: where the file system cannot, a hard link does
// the same (it too fails when the name exists).
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (link(from.c_str(), to.c_str()) != 0) return -1;
  unlink(from.c_str());
  return 0;
}

// As the kernel follows links: at most 40 in a chain.
constexpr int kMaxLinks = 40;

std::string TempPrefix(const fs::path& path) {
  return "." + path.filename().string() + ".tmp";
}

// Temporary files of this name left by writers that died before their
// rename (their process is gone) are removed, so a crash costs no litter.
void RemoveLeftovers(const fs::path& path) {
  const std::string prefix = TempPrefix(path);
  std::error_code ec;
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    char* rest = nullptr;
    const long pid = std::strtol(name.c_str() + prefix.size(), &rest, 10);
    if (pid <= 0 || pid == getpid() || !rest || *rest != '-') continue;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) unlink(it->path().c_str());
  }
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes, std::string* error) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error) *error = std::strerror(n < 0 ? errno : EIO);
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::optional<fs::path> WriteTarget(const fs::path& path, std::string* error) {
  fs::path at = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
    fs::path next = fs::read_symlink(at, ec);
    if (ec) {
      if (error) *error = "cannot follow the link " + at.string() + ": " + ec.message();
      return std::nullopt;
    }
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  if (error) *error = Why("cannot follow the link", path, ELOOP);
  return std::nullopt;
}

WriteResult WriteFileAtomically(const fs::path& asked, std::string_view bytes, const AtomicWrite& how,
                                std::string* error) {
  std::optional<fs::path> target = WriteTarget(asked, error);
  if (!target) return WriteResult::kFailed;
  const fs::path& path = *target;

  // The process and a counter make a name no other writer uses; O_EXCL
  // refuses one a crashed writer of the same process number left behind.
  static std::atomic<unsigned> counter{0};
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = path;
    temp.replace_filename(TempPrefix(path) + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    if (error) *error = Why("cannot create", temp, errno);
    return WriteResult::kFailed;
  }
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    unlink(temp.c_str());
    return WriteResult::kFailed;
  };
  std::string why;
  if (!WriteAll(fd, bytes, &why)) {
    close(fd);
    return fail("cannot write " + temp.string() + ": " + why);
  }
  // Some file systems report a full disk only when the data reaches it.
  if (fsync(fd) != 0) {
    int err = errno;
    close(fd);
    return fail(Why("cannot write", temp, err));
  }
  if (close(fd) != 0) return fail(Why("cannot write", temp, errno));
  if (how.beforeRename) how.beforeRename();

  int renamed = how.replace ? std::rename(temp.c_str(), path.c_str()) : RenameNoReplace(temp, path);
  if (renamed != 0) {
    int err = errno;
    unlink(temp.c_str());
    if (err == EEXIST) return WriteResult::kExists;
    if (error) *error = Why("cannot replace", path, err);
    return WriteResult::kFailed;
  }
  if (how.replace) RemoveLeftovers(path);
  // The rename itself reaches the disk with the folder.
  int dir =
      open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return WriteResult::kWritten;
}

FolderLock::FolderLock(const fs::path& folder) {
  fd_ = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  int locked;
  do {
    locked = flock(fd_, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    close(fd_);
    fd_ = -1;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);  // closing lets the lock go
}

}  // namespace varnel::platform
