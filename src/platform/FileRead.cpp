#include "platform/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace varnel::platform {
namespace {

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string Unreadable(int error) {
  return std::string("cannot be read (") + std::strerror(error) + ")";
}

}  // namespace

std::string SizeName(size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

FileRead ReadRegularFile(const std::string& path, size_t limit, bool cutAtLimit) {
  FileRead r;
  // Non-blocking, so that opening a FIFO does not wait for a writer; the
  // type is checked on the open file, so a link cannot change in between.
  Descriptor d{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (d.fd < 0) {
    int error = errno;
    struct stat st;
    if (error == ENOENT || error == ENOTDIR) {
      r.missing = ::lstat(path.c_str(), &st) != 0;
      r.why = r.missing ? "does not exist" : "is a link to nothing";
    } else {
      r.why = Unreadable(error);
    }
    return r;
  }
  struct stat st;
  if (::fstat(d.fd, &st) != 0) {
    r.why = Unreadable(errno);
    return r;
  }
  if (S_ISDIR(st.st_mode)) {
    r.why = "is a directory";
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.why = "is not a regular file";
    return r;
  }
  if (static_cast<unsigned long long>(st.st_size) > limit && !cutAtLimit) {
    r.why = "is larger than " + SizeName(limit);
    return r;
  }
  // Read up to one byte past the limit: the size may have changed since.
  const size_t most = limit + 1;
  r.bytes.resize(std::min<size_t>(static_cast<size_t>(st.st_size), limit) + 1);
  size_t got = 0;
  for (;;) {
    if (got == r.bytes.size()) {
      if (got >= most) break;
      r.bytes.resize(std::min(most, 2 * got));
    }
    ssize_t n = ::read(d.fd, r.bytes.data() + got, r.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.bytes.clear();
      r.why = Unreadable(errno);
      return r;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > limit) {
    if (!cutAtLimit) {
      r.bytes.clear();
      r.why = "is larger than " + SizeName(limit);
      return r;
    }
    r.cut = true;
    got = limit;
  }
  r.bytes.resize(got);
  r.bytes.shrink_to_fit();
  r.ok = true;
  return r;
}

}  // namespace varnel::platform
