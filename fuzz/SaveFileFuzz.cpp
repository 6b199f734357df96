// Fuzzes the save.dat reader with arbitrary file contents. The reader takes a
// path, so each input is written to one scratch file first. Beyond not
// crashing, it checks what start-up relies on: six lines always come back,
// and a limit is the low eight bits of the number its line holds.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/SettingsFile.h"

namespace {

const std::string& ScratchPath() {
  static const std::string path = "/tmp/varnel-fuzz-save-" + std::to_string(::getpid()) + ".dat";
  return path;
}

void CheckLimit(const std::string& line) {
  int32_t value = 0;
  bool number = varnel::ParseSettingsInteger(line, value);
  int8_t limit = varnel::ReadWeaponLimit(line);
  int8_t expected = number ? static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF)) : 0;
  if (limit != expected) std::abort();
  // A decimal number written back reads as itself.
  if (number) {
    int32_t again = 0;
    if (!varnel::ParseSettingsInteger(std::to_string(value), again) || again != value) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(ScratchPath(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::vector<std::string> lines = varnel::LoadSaveList(ScratchPath());
  if (lines.size() < 6) std::abort();
  for (int i = 0; i < 5; ++i) CheckLimit(lines[i]);
  // The number reader on the raw bytes too, without the file's decoding.
  CheckLimit(bytes);
  return 0;
}
