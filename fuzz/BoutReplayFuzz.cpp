// Fuzzes the bout replay reader. Each input is read twice: as it is, and
// with its last four bytes made its right checksum, so mutations reach the
// rules behind the checksum. A refusal must say why; a file accepted must be
// exactly what the writer makes of the result, its counts must agree and its
// training events must be ones the watcher can take.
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
  // The training tools' actions: in order, each before a step, no load
  // before a save, none in a bout that was not training.
  bool saved = false;
  uint32_t at = 0;
  for (const varnel::replay::TrainingEvent& e : replay->events) {
    if (e.tick < at || e.tick >= replay->ticks) std::abort();
    if (e.action == varnel::replay::TrainingAction::kLoad && !saved) std::abort();
    saved = saved || e.action == varnel::replay::TrainingAction::kSave;
    at = e.tick;
  }
  if (!replay->events.empty() && replay->header.mode != varnel::replay::ReplayMode::kTraining) std::abort();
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
