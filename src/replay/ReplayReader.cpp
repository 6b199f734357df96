/*
 * Parses a replay from bytes in memory and refuses it at the first thing wrong, with a message.
 * One ByteReader moves through the sections in file order: head, both players' runs, events,
 * marks, checksum. Later sections depend on earlier ones, since the version decides which fields
 * exist and the tick count bounds the runs and events and fixes the number of marks. Counts are
 * compared with the bytes left before memory is reserved for them. DecodeReplayHead stops after
 * the head, while DecodeReplay goes on to the checksum.
 */
#include "replay/ReplayReader.h"

#include <cstring>

#include "replay/Crc32.h"
#include "replay/PlayerName.h"

namespace varnel::replay {
namespace {

// Reads little-endian fields; the first failure keeps its message and every
// later read fails quietly, so the parse can check once per section.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  size_t Left() const { return bytes_.size() - at_; }
  size_t Offset() const { return at_; }

  // Names the part being read, for "ends early" messages.
  void In(std::string part) { part_ = std::move(part); }

  // Returns false whether or not the message is kept, so a caller can report and leave in one
  // statement.
  bool Fail(const std::string& message) {
    if (Ok()) error_ = message;
    return false;
  }

  // Takes the whole count or nothing: when too few bytes are left the position stays put and the
  // view is empty.
  std::string_view Bytes(size_t count) {
    if (!Ok()) return {};
    if (Left() < count) {
      Fail("the file ends early, in " + part_ + " (byte " + std::to_string(bytes_.size()) + ")");
      return {};
    }
    std::string_view out = bytes_.substr(at_, count);
    at_ += count;
    return out;
  }
  uint64_t Unsigned(int count) {
    std::string_view b = Bytes(count);
    uint64_t value = 0;
    // Goes from the last byte to the first, as the last is the most significant: 34 12 becomes
    // 0x12, then 0x1234. After a failed read the view is empty and the value is 0.
    for (size_t i = b.size(); i-- > 0;) value = value << 8 | static_cast<uint8_t>(b[i]);
    return value;
  }
  uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }

  // The writer's varint: at most five bytes, the shortest form only.
  uint32_t Varint() {
    uint64_t value = 0;
    for (int i = 0; i < 5 && Ok(); ++i) {
      uint8_t b = U8();
      if (!Ok()) return 0;
      // Seven bits come from each byte, lowest first: C4 02 gives 0x44 + (2 << 7) = 324.
      value |= uint64_t{b & 0x7Fu} << (7 * i);
      if (!(b & 0x80)) {
        // A final zero byte adds nothing, so a shorter form exists; a lone zero byte is the number
        // 0 itself.
        if (i > 0 && b == 0) Fail("a number in " + part_ + " is not in its shortest form");
        // Five bytes carry up to 35 bits, so the sum is kept in 64 and compared before it is
        // narrowed.
        if (value > UINT32_MAX) Fail("a number in " + part_ + " is out of range");
        return static_cast<uint32_t>(value);
      }
    }
    // Reached when the fifth byte still asks for another, or when an earlier read had failed, in
    // which case Fail keeps the earlier message.
    Fail("a number in " + part_ + " is too long");
    return 0;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  std::string part_ = "the header";
  std::string error_;
};

std::string PlayerLabel(int p) {
  return "player " + std::to_string(p + 1);
}

bool ReadSide(ByteReader& r, int p, ReplaySide& side) {
  const std::string who = PlayerLabel(p);
  r.In(who + "'s header");
  uint8_t kind = r.U8();
  side.cpuLevel = r.U8();
  side.cpuSeed = r.Unsigned(8);
  side.weapon.category = r.U8();
  side.weapon.index = static_cast<int8_t>(r.U8());
  uint8_t nameBytes = r.U8();
  // Failed reads come back as 0, which would pass for a local player, so this check comes before
  // the values are judged.
  if (!r.Ok()) return false;
  if (kind > static_cast<uint8_t>(PlayerKind::kRemote))
    return r.Fail(who + "'s kind " + std::to_string(kind) + " is not a known kind");
  side.kind = static_cast<PlayerKind>(kind);
  if (side.kind == PlayerKind::kCpu && (side.cpuLevel < 1 || side.cpuLevel > kMaxCpuLevel))
    return r.Fail(who + "'s CPU level " + std::to_string(side.cpuLevel) + " is out of range (1 to 5)");
  if (side.kind != PlayerKind::kCpu && (side.cpuLevel != 0 || side.cpuSeed != 0))
    return r.Fail(who + " has a CPU level or seed but was not played by the CPU");
  uint8_t c = side.weapon.category;
  if (c != 0 && c != 2 && c != 3)
    return r.Fail(who + "'s weapon category " + std::to_string(c) + " is not a known category");
  if (nameBytes > kMaxNameBytes)
    return r.Fail(who + "'s name is " + std::to_string(nameBytes) + " bytes long (at most " +
                  std::to_string(kMaxNameBytes) + ")");
  side.name = std::string(r.Bytes(nameBytes));
  // A name cut short by the end of the file arrives empty and would count as valid, hence the Ok
  // test here and in the result.
  if (r.Ok() && !IsValidName(side.name)) return r.Fail(who + "'s name is not valid UTF-8 text");
  return r.Ok();
}

bool ReadRuns(ByteReader& r, int p, uint32_t ticks, std::vector<ControlRun>& runs) {
  const std::string where = PlayerLabel(p) + "'s controls";
  r.In(where);
  uint32_t count = static_cast<uint32_t>(r.Unsigned(4));
  if (!r.Ok()) return false;
  // Each run takes at least a byte, so the count is checked against the file
  // before anything is allocated.
  if ((ticks == 0) != (count == 0) || count > ticks)
    return r.Fail(where + ": " + std::to_string(count) + " runs is out of range for " +
                  std::to_string(ticks) + " ticks");
  if (count > r.Left()) {
    // Asking for one byte more than is left is sure to fail, and makes Bytes write its usual "ends
    // early" message.
    r.Bytes(r.Left() + 1);
    return false;
  }
  runs.reserve(count);
  uint32_t covered = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t value = r.Varint();
    if (!r.Ok()) return false;
    // The bits from the sixth up hold the length less one, so a run of no steps cannot be written:
    // 324 >> 6 is 5, a run of 6 steps.
    ControlRun run{Controls{static_cast<uint8_t>(value & Controls::kAllBits)}, (value >> 6) + 1};
    // covered never exceeds ticks, so the subtraction cannot wrap, whereas adding a huge length to
    // covered could.
    if (run.length > ticks - covered)
      return r.Fail(where + ": run " + std::to_string(i + 1) + " goes past the last tick");
    // AppendControls merges equal neighbours, so two in a row are not a form it produces.
    if (!runs.empty() && runs.back().controls == run.controls)
      return r.Fail(where + ": run " + std::to_string(i + 1) + " repeats the controls of the run before it");
    covered += run.length;
    runs.push_back(run);
  }
  // Runs that stop short would leave the last steps with default controls in Inputs().
  if (covered != ticks)
    return r.Fail(where + " cover " + std::to_string(covered) + " of " + std::to_string(ticks) + " ticks");
  return true;
}

// The training tools' actions: a count, then for each the steps since the
// one before (or the start) and its kind in one varint, and for a load or a
// refill the hash of the bout it replaced.
bool ReadEvents(ByteReader& r, const BoutReplay& replay, std::vector<TrainingEvent>& events) {
  const std::string where = "the training events";
  r.In(where);
  uint32_t count = static_cast<uint32_t>(r.Unsigned(4));
  if (!r.Ok()) return false;
  // Checked before the reserve below, together with the bytes left, since an event takes at least
  // one byte.
  if (count > kMaxEvents)
    return r.Fail(std::to_string(count) + " training events is out of range (at most " +
                  std::to_string(kMaxEvents) + ")");
  if (count > 0 && replay.header.mode != ReplayMode::kTraining)
    return r.Fail("a bout that was not training has training events");
  if (count > r.Left()) {
    r.Bytes(r.Left() + 1);
    return false;
  }
  events.reserve(count);
  uint32_t at = 0;
  bool saved = false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t value = r.Varint();
    if (!r.Ok()) return false;
    const std::string event = "training event " + std::to_string(i + 1);
    // The low two bits are the kind and the rest is the gap: 242 is kind 2, a load, 60 steps after
    // the event before. A gap of 0 puts two events at the same step.
    uint32_t kind = value & 3, gap = value >> 2;
    if (kind == 0) return r.Fail(event + " is of no known kind");
    // Each action is followed by a step, so a mark checks what it did.
    if (gap >= replay.ticks - at) return r.Fail(event + " comes after the last step");
    // at stays below the tick count, so the subtraction above cannot wrap on the next event. With
    // no ticks, even a first gap of 0 is refused.
    at += gap;
    TrainingEvent e{at, static_cast<TrainingAction>(kind)};
    // One earlier save is enough for any number of loads after it.
    if (e.action == TrainingAction::kLoad && !saved) return r.Fail(event + " loads a state never saved");
    // A save has no hash in the file, so reading one here would shift every field that follows.
    if (e.action != TrainingAction::kSave) e.replaced = r.Unsigned(8);
    if (!r.Ok()) return false;
    saved = saved || e.action == TrainingAction::kSave;
    events.push_back(e);
  }
  return true;
}

// The header and the tick count, the first part of every file; the
// message of the first thing wrong, else "".
std::string ReadHead(ByteReader& r, BoutReplay& replay) {
  auto refuse = [](const std::string& message) { return message; };
  ReplayHeader& h = replay.header;
  replay.version = static_cast<uint16_t>(r.Unsigned(2));
  // The version is judged before anything else because it decides the layout of the rest. If the
  // read itself failed, version is 0 and the Ok test leaves the message to the check further down.
  if (r.Ok() && (replay.version < kOldestFormatVersion || replay.version > kNewestFormatVersion))
    return refuse("replay format version " + std::to_string(replay.version) + "; this game reads versions " +
                  std::to_string(kOldestFormatVersion) + " to " + std::to_string(kNewestFormatVersion));
  h.rulesHash = r.Unsigned(8);
  uint8_t mode = r.U8();
  uint8_t outcome = r.U8();
  // Older versions lack these two bytes, and the header keeps its zeros, which mean a single bout.
  if (replay.version >= kFirstVersionWithRounds) {
    h.roundsToWin = r.U8();
    h.roundSeconds = r.U8();
    if (r.Ok() && (h.roundsToWin < 2 || h.roundsToWin > 3 ||
                   (h.roundSeconds != 0 && h.roundSeconds != 60 && h.roundSeconds != 99)))
      return refuse("match rules " + std::to_string(h.roundsToWin) + " rounds to win, " +
                    std::to_string(h.roundSeconds) + " s are not known rules");
  }
  h.date = static_cast<int64_t>(r.Unsigned(8));
  // One check covers all the reads since the version, because the first failure is remembered.
  if (!r.Ok()) return refuse(r.Error());
  if (mode < 1 || mode > static_cast<uint8_t>(ReplayMode::kOnline))
    return refuse("mode " + std::to_string(mode) + " is not a known mode");
  h.mode = static_cast<ReplayMode>(mode);
  if (outcome > static_cast<uint8_t>(ReplayOutcome::kBothFell))
    return refuse("outcome " + std::to_string(outcome) + " is not a known outcome");
  h.outcome = static_cast<ReplayOutcome>(outcome);
  // A stored date with its top bit set turns negative in the cast and is caught here.
  if (h.date < 0 || h.date > kMaxDate) return refuse("the date is out of range");
  for (int p = 0; p < 2; ++p) {
    if (!ReadSide(r, p, h.side[p])) return refuse(r.Error());
  }

  r.In("the tick count");
  replay.ticks = static_cast<uint32_t>(r.Unsigned(4));
  if (!r.Ok()) return refuse(r.Error());
  // This limit also bounds the array Inputs() later makes, one element for each tick.
  if (replay.ticks > kMaxTicks)
    return refuse(std::to_string(replay.ticks) + " ticks is out of range (at most " +
                  std::to_string(kMaxTicks) + ")");
  return "";
}

std::optional<BoutReplay> Refuse(std::string* error, const std::string& message) {
  if (error) *error = message;
  return std::nullopt;
}

}  // namespace

// Needs only the beginning of a file, as nothing after the tick count is read and the checksum is
// not compared. The result has no runs, events or marks, so its MarkAt finds nothing.
std::optional<BoutReplay> DecodeReplayHead(std::string_view bytes, std::string* error) {
  // The size is tested first so that memcmp does not read past a shorter input.
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return Refuse(error, "not a Varnel replay");
  ByteReader r(bytes.substr(sizeof kMagic));
  BoutReplay replay;
  if (std::string why = ReadHead(r, replay); !why.empty()) return Refuse(error, why);
  return replay;
}

std::optional<BoutReplay> DecodeReplay(std::string_view bytes, std::string* error) {
  auto refuse = [&](const std::string& message) { return Refuse(error, message); };
  // Comes before any parsing, so an oversized input costs no further work.
  if (bytes.size() > kMaxFileBytes)
    return refuse("the file is " + std::to_string(bytes.size()) + " bytes, more than any replay (at most " +
                  std::to_string(kMaxFileBytes) + ")");
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return refuse("not a Varnel replay");

  ByteReader r(bytes.substr(sizeof kMagic));
  BoutReplay replay;
  if (std::string why = ReadHead(r, replay); !why.empty()) return refuse(why);
  for (int p = 0; p < 2; ++p) {
    if (!ReadRuns(r, p, replay.ticks, replay.runs[p])) return refuse(r.Error());
  }
  if (replay.version >= kFirstVersionWithEvents && !ReadEvents(r, replay, replay.events))
    return refuse(r.Error());

  // What is left is the marks and the checksum, exactly.
  size_t marks = BoutReplay::MarkCount(replay.ticks);
  // Eight bytes for each mark and four for the checksum: 150 ticks have 4 marks, so exactly 36
  // bytes must remain.
  size_t expected = marks * 8 + 4;
  if (r.Left() < expected) {
    r.In(r.Left() < 4 ? "the checksum" : "the state hashes");
    // More than is left, so this read fails and words the message with the part named above.
    r.Bytes(expected);
    return refuse(r.Error());
  }
  if (r.Left() > expected)
    return refuse(std::to_string(r.Left() - expected) + " bytes follow the end of the replay");
  replay.marks.reserve(marks);
  r.In("the state hashes");
  for (size_t i = 0; i < marks; ++i) replay.marks.push_back(r.Unsigned(8));
  // The offset counts from after the magic, which the checksum covers too, so its size is added.
  // It has to be taken before the stored checksum is read, or those four bytes would be counted as
  // well.
  size_t body = sizeof kMagic + r.Offset();
  uint32_t stored = static_cast<uint32_t>(r.Unsigned(4));
  // Compared last, so a damaged file that already broke a rule above is refused with that more
  // exact message.
  if (stored != Crc32(bytes.substr(0, body)))
    return refuse("the checksum does not match: the file is damaged");
  return replay;
}

}  // namespace varnel::replay
