/*
 * Puts bytes on the disk under a temporary name and gives them the target name only once they are
 * complete. WriteFileAtomically runs the steps in a fixed order: create, write through WriteAll,
 * flush, close, rename, then flush the folder. A failure up to and including the rename removes
 * the temporary file, so the target keeps whatever it held before.
 */
#include "replay/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace varnel::replay {
namespace {

std::string Why(const std::string& what, const std::filesystem::path& path, int err) {
  return what + " " + path.string() + ": " + std::strerror(err);
}

// Renames without replacing: where the file system cannot, a hard link does
// the same (it too fails when the name exists).
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two errors mean the flag is not supported here. Any other, EEXIST among them, is the
  // real answer and stays in errno for the caller.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (link(from.c_str(), to.c_str()) != 0) return -1;
  // The file has both names at this point; dropping the old one completes the move.
  unlink(from.c_str());
  return 0;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes, std::string* error) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno, so EIO stands in for it, and stopping here keeps the
    // loop from spinning.
    if (n <= 0) {
      if (error) *error = std::strerror(n < 0 ? errno : EIO);
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

WriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, bool replace,
                                std::string* error) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = path;
  // The process id keeps two processes apart and the counter keeps calls within one process apart,
  // threads included.
  temp.replace_filename("." + path.filename().string() + ".tmp" + std::to_string(getpid()) + "-" +
                        std::to_string(counter++));
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    unlink(temp.c_str());
    return WriteResult::kFailed;
  };

  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = Why("cannot create", temp, errno);
    return WriteResult::kFailed;
  }
  std::string why;
  if (!WriteAll(fd, bytes, &why)) {
    close(fd);
    return fail("cannot write " + temp.string() + ": " + why);
  }
  // Some file systems report a full disk only when the data reaches it.
  if (fsync(fd) != 0) {
    // close may overwrite errno, so the cause is kept first.
    int err = errno;
    close(fd);
    return fail(Why("cannot write", temp, err));
  }
  if (close(fd) != 0) return fail(Why("cannot write", temp, errno));

  int renamed = replace ? std::rename(temp.c_str(), path.c_str()) : RenameNoReplace(temp, path);
  if (renamed != 0) {
    int err = errno;
    unlink(temp.c_str());
    // An existing target is an answer, not a failure, so *error stays untouched.
    if (err == EEXIST) return WriteResult::kExists;
    if (error) *error = Why("cannot rename " + temp.string() + " to", path, err);
    return WriteResult::kFailed;
  }
  // The rename itself reaches the disk with the folder.
  int dir =
      open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The file already has its name, so a failure to flush the folder does not change the result.
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return WriteResult::kWritten;
}

}  // namespace varnel::replay
