/*
 * Writes lines of text to a file or standard output; file_ is the state its methods share, and
 * once Fail has set it to null, WriteLine and Close return at once.
 */
#include "app/OutputFile.h"

#include <cerrno>
#include <cstring>

namespace varnel {

OutputFile::OutputFile(const std::string& path, const std::string& what) : path_(path), what_(what) {
  if (path.empty()) return;
  file_ = path == "-" ? stdout : std::fopen(path.c_str(), "w");
  if (!file_) Fail();
}

OutputFile::~OutputFile() {
  Close();
}

void OutputFile::Fail() {
  int error = errno;
  if (!failed_)
    std::fprintf(stderr, "varnel: cannot write %s %s: %s\n", what_.c_str(),
                 path_ == "-" ? "- (standard output)" : path_.c_str(),
                 error ? std::strerror(error) : "write failed");
  failed_ = true;
  if (file_ && file_ != stdout) std::fclose(file_);
  file_ = nullptr;
}

void OutputFile::WriteLine(const std::string& line) {
  if (!file_) return;
  // Cleared so that Fail does not report an older call's error.
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF ||
      std::fflush(file_) != 0)
    Fail();
}

void OutputFile::Close() {
  if (!file_) return;
  errno = 0;
  bool ok = std::fflush(file_) == 0;
  if (file_ != stdout) ok = std::fclose(file_) == 0 && ok;
  if (ok) {
    file_ = nullptr;
    return;
  }
  // fclose gives up the stream even when it fails, so Fail must not close it again.
  if (file_ != stdout) file_ = nullptr;  // closed already
  Fail();
}

}  // namespace varnel
