#pragma once

#include <string>

namespace varnel {

// The application object: its title, and a request to end the program that
// the frame loop honours through the normal close path.
class TApplication {
 public:
  std::string Title;
  bool Terminated = false;
  int ExitCode = 0;
  void Terminate(int exitCode) {
    if (!Terminated) ExitCode = exitCode;
    Terminated = true;
  }
};

extern TApplication Application;

}  // namespace varnel
