// The tests' own data folder. Tests that run the game inside the test
// program leave bouts and so save replays; before any test runs, the data
// folder is pointed at one scratch folder (shared by the tests, which keeps
// only the newest 200 replays) so that nothing reaches the user's.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const bool kDataHomeSet = [] {
  std::string home =
      (std::filesystem::temp_directory_path() / ("varnel-test-data-" + std::to_string(::getuid()))).string();
  return ::setenv("XDG_DATA_HOME", home.c_str(), 1) == 0;
}();

}  // namespace
