/*
 * Turns a replay into its file bytes in one forward pass: header, tick count, both sides' control
 * runs, training events, marks, then a checksum. ByteWriter only appends, so the order of the
 * calls is the file's layout.
 */
#include "replay/ReplayWriter.h"

#include "replay/Crc32.h"
#include "replay/PlayerName.h"

namespace varnel::replay {
namespace {

class ByteWriter {
 public:
  void Bytes(std::string_view bytes) { out_ += bytes; }
  void U8(uint8_t value) { out_ += static_cast<char>(value); }
  // Low byte first: 0x1234 in two bytes is written 34 12.
  void Unsigned(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) U8(static_cast<uint8_t>(value >> (8 * i)));
  }
  // Seven bits a byte, low bits first; the high bit says another follows.
  void Varint(uint32_t value) {
    while (value >= 0x80) {
      U8(static_cast<uint8_t>(value | 0x80));
      value >>= 7;
    }
    U8(static_cast<uint8_t>(value));
  }
  std::string& Out() { return out_; }

 private:
  std::string out_;
};

}  // namespace

std::string EncodeReplay(const BoutReplay& replay) {
  ByteWriter w;
  const ReplayHeader& h = replay.header;
  w.Bytes(std::string_view(kMagic, sizeof kMagic));
  w.Unsigned(replay.version, 2);
  w.Unsigned(h.rulesHash, 8);
  w.U8(static_cast<uint8_t>(h.mode));
  w.U8(static_cast<uint8_t>(h.outcome));
  if (replay.version >= kFirstVersionWithRounds) {
    w.U8(h.roundsToWin);
    w.U8(h.roundSeconds);
  }
  w.Unsigned(static_cast<uint64_t>(h.date), 8);
  for (const ReplaySide& side : h.side) {
    w.U8(static_cast<uint8_t>(side.kind));
    w.U8(side.cpuLevel);
    w.Unsigned(side.cpuSeed, 8);
    w.U8(side.weapon.category);
    w.U8(static_cast<uint8_t>(side.weapon.index));
    std::string name = FitName(side.name);
    w.U8(static_cast<uint8_t>(name.size()));
    w.Bytes(name);
  }
  w.Unsigned(replay.ticks, 4);
  for (const std::vector<ControlRun>& runs : replay.runs) {
    w.Unsigned(runs.size(), 4);
    // A run must have at least one step, as length - 1 is stored above the six control bits:
    // length 10 with bits 5 gives 581, written C5 04.
    for (const ControlRun& run : runs) w.Varint((run.length - 1) << 6 | run.controls.bits);
  }
  if (replay.version >= kFirstVersionWithEvents) {
    w.Unsigned(replay.events.size(), 4);
    uint32_t at = 0;
    for (const TrainingEvent& e : replay.events) {
      // Ticks are stored as gaps, so events must be in tick order: 100 then 130 gives 100 and 30.
      w.Varint((e.tick - at) << 2 | static_cast<uint32_t>(e.action));
      if (e.action != TrainingAction::kSave) w.Unsigned(e.replaced, 8);
      at = e.tick;
    }
  }
  for (uint64_t mark : replay.marks) w.Unsigned(mark, 8);
  // Computed over everything before it, ahead of appending its own four bytes.
  w.Unsigned(Crc32(w.Out()), 4);
  return std::move(w.Out());
}

}  // namespace varnel::replay
