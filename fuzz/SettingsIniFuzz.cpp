// Fuzzes the settings.ini parser. Beyond not crashing, what it takes must be
// what the file format can hold: the settings read, written back whole and
// read again are the same, with nothing skipped the second time.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  varnel::Settings read = varnel::Settings::Parse(text, "fuzz", [](const std::string& line) {
    if (line.find("skipped") == std::string::npos) std::abort();  // a skip says so
  });
  bool skipped = false;
  varnel::Settings again =
      varnel::Settings::Parse(read.Format(), "fuzz", [&](const std::string&) { skipped = true; });
  if (skipped || !(again == read)) std::abort();
  return 0;
}
