#pragma once

#include <cstdio>
#include <string>

namespace varnel {

// A text output of the harness (the trace, the recording): written and
// flushed line by line, so a run that is killed keeps every finished line.
// Every open, write, flush and close is checked; the first failure is said
// once on standard error ("cannot write the trace FILE: reason"), nothing
// more is written, and Failed() tells the run to end with its own status.
class OutputFile {
 public:
  // `what` names the output in messages ("the trace"); "-" is standard output.
  OutputFile(const std::string& path, const std::string& what);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False when no path was given, or after a failure.
  bool Open() const { return file_ != nullptr; }
  bool Failed() const { return failed_; }
  void WriteLine(const std::string& line);
  // Flushes and closes (standard output is only flushed); the destructor does
  // it too, but a failure found there comes too late to change the status.
  void Close();

 private:
  void Fail();

  std::string path_, what_;
  FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace varnel
