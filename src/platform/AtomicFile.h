#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace varnel::platform {

// The one way the game writes its own files (settings.ini, replays, desync
// files): whole or not at all, whatever runs beside it. The bytes go to a
// temporary file of a name no other writer uses (created with O_EXCL in the
// same folder), are flushed to the disk, and the temporary file is renamed
// to the path; the folder is flushed after. So a reader, another instance
// saving at the same moment, a crash or a full disk never leaves an empty,
// mixed or half file. A path that is a symbolic link is written through it:
// the link stays and the file it names is replaced.

enum class WriteResult { kWritten, kExists, kFailed };

struct AtomicWrite {
  // Without it an existing path is left alone (kExists).
  bool replace = true;
  // Tests: runs between the write and the rename.
  std::function<void()> beforeRename;
};

// On failure nothing is left behind and *error says what failed and why.
WriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                const AtomicWrite& how, std::string* error);

// The file a write to `path` replaces: the path itself, or the file its
// chain of symbolic links ends at. Nothing (and *error) for a loop or a
// chain too long.
std::optional<std::filesystem::path> WriteTarget(const std::filesystem::path& path, std::string* error);

// Writes all bytes to an open file, through short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes, std::string* error);

// An exclusive lock on a folder while it is held (flock on the folder
// itself, so no lock file is left about), for a read-change-write that two
// instances must not interleave. Waits for the other holder.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // False when the folder could not be opened or locked (the write still
  // goes ahead atomically; only the merge is no longer guarded).
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace varnel::platform
