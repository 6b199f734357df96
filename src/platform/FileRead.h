#pragma once

#include <cstddef>
#include <string>

namespace varnel::platform {

// What became of reading a file the game was given or finds beside itself.
struct FileRead {
  bool ok = false;
  // The bytes read (at most the limit).
  std::string bytes;
  // The file held more than the limit and was cut (only when asked to cut).
  bool cut = false;
  // Why nothing was read, as words after the file's name: "does not exist",
  // "is a directory", "is not a regular file", "cannot be read (...)",
  // "is larger than 16 MB".
  std::string why;
  // No file of that name at all (the one failure a player may mean).
  bool missing = false;
};

// Reads a regular file of at most `limit` bytes, never blocking and never
// reading more than the limit: a folder, a FIFO, a device or a link to one
// is refused without being read. A larger file is refused, or, with
// `cutAtLimit`, its first `limit` bytes are taken and `cut` is set.
FileRead ReadRegularFile(const std::string& path, size_t limit, bool cutAtLimit = false);

// "64 KB", "16 MB": a byte count as the messages name a limit.
std::string SizeName(size_t bytes);

}  // namespace varnel::platform
