// Fuzzes the bout replay reader. Each input is read twice: as it is, and
// with its last four bytes made its right checksum, so mutations reach the
// rules behind the checksum. A refusal must say why; a file accepted must be
// exactly what the writer makes of the result, and its counts must agree.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay/Crc32.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"

namespace {

void Check(const std::string& bytes) {
  std::string error;
  std::optional<varnel::replay::BoutReplay> replay = varnel::replay::DecodeReplay(bytes, &error);
  if (!replay) {
    if (error.empty()) std::abort();
    return;
  }
  if (varnel::replay::EncodeReplay(*replay) != bytes) std::abort();
  if (replay->Inputs().size() != replay->ticks) std::abort();
  if (replay->marks.size() != varnel::replay::BoutReplay::MarkCount(replay->ticks)) std::abort();
  if (!replay->MarkAt(replay->ticks)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes);
  if (size >= 4) {
    uint32_t crc = varnel::replay::Crc32(std::string_view(bytes).substr(0, size - 4));
    for (int i = 0; i < 4; ++i) bytes[size - 4 + i] = static_cast<char>(crc >> (8 * i));
    Check(bytes);
  }
  return 0;
}
