/*
 * Writes the text to a temporary neighbour in a loop, syncs and closes it, then renames it into
 * place. Failure paths that clean up first keep errno aside, since close and unlink may overwrite
 * it and the message must name the first cause.
 */
#include "app/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace varnel {

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error,
                         const std::function<void()>& beforeRename) {
  const std::string temp = path + ".tmp";
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + " " + temp + ": " + std::strerror(errno);
    return false;
  };
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create");
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int saved = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = saved;
      return fail("cannot write");
    }
    // write may take fewer bytes than asked, so the next round goes on from here.
    written += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  // A failed sync keeps its own errno, a failed close counts only after a good sync, and 0 means
  // both worked.
  int saved = errno;
  if (::close(fd) != 0 && synced)
    saved = errno;
  else if (synced)
    saved = 0;
  if (saved != 0) {
    ::unlink(temp.c_str());
    errno = saved;
    return fail("cannot write");
  }
  if (beforeRename) beforeRename();
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    if (error) *error = "cannot replace " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace varnel
