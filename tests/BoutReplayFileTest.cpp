// The bout replay file: what is written reads back as it was, the reader
// refuses every break of the format with a message, and damage anywhere is
// caught by the reader or at a state mark, never played as another bout.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "replay/Crc32.h"
#include "replay/PlayerName.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayTimeline.h"
#include "replay/ReplayWriter.h"
#include "support/ToyBout.h"

namespace varnel::replay {
namespace {

using testing::RecordToyBout;
using testing::SampleHeader;
using testing::ToyBout;

// Puts the right checksum after edited bytes, as a deliberate edit would.
void Reseal(std::string& bytes) {
  // The last four bytes are the checksum and stay out of the sum, so the text must be at least
  // four bytes long.
  uint32_t crc = Crc32(std::string_view(bytes).substr(0, bytes.size() - 4));
  // The checksum is stored low byte first: shifting by 0, 8, 16 and 24 bits takes the bytes out in
  // that order.
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
}

// Decodes bytes that must not be accepted and returns the reader's message. The checks here don't
// end the test, so a wrongly accepted file gives an empty message and the caller's search for its
// text fails as well.
std::string Refusal(const std::string& bytes) {
  std::string error;
  std::optional<BoutReplay> replay = DecodeReplay(bytes, &error);
  EXPECT_FALSE(replay) << "accepted";
  EXPECT_FALSE(error.empty());
  return error;
}

// Each replay is compared twice: the value read must equal the one written, and encoding it again
// must give the same bytes. The second check would catch a field that the reader accepts but the
// writer puts down in another form.
TEST(BoutReplayFileTest, WhatIsWrittenReadsBackTheSame) {
  ReplayHeader cpu = SampleHeader();
  cpu.mode = ReplayMode::kCpu;
  cpu.outcome = ReplayOutcome::kBothFell;
  // All sixteen hex digits of the seed differ, so a byte lost or put in the wrong place could not
  // go unnoticed.
  cpu.side[1] = {"CPU", PlayerKind::kCpu, 5, 0xFEDC'BA98'7654'3210ull, {3, -1}};
  ReplayHeader online = SampleHeader();
  online.mode = ReplayMode::kOnline;
  online.side[1].kind = PlayerKind::kRemote;
  // The longest allowed name on one side and an empty one on the other cover both ends of the
  // length field, and everything after the names shifts with them.
  online.side[0].name = std::string(kMaxNameBytes, 'n');
  online.side[1].name = "";
  online.date = kMaxDate;
  struct Case {
    const char* what;
    ReplayHeader header;
    uint32_t ticks;
  };
  const Case cases[] = {
      {"left before the first step", SampleHeader(), 0},
      {"one step", SampleHeader(), 1},
      {"just before a mark", SampleHeader(), 59},
      {"on a mark", SampleHeader(), 120},
      {"just after a mark", SampleHeader(), 61},
      {"against the CPU", cpu, 3600},
      {"online, longest name", online, 777},
  };
  for (const Case& c : cases) {
    BoutReplay replay = RecordToyBout(c.header, c.ticks, c.ticks);
    std::string bytes = EncodeReplay(replay);
    std::string error;
    std::optional<BoutReplay> read = DecodeReplay(bytes, &error);
    // This must end the test on failure, because the lines below read through the optional.
    ASSERT_TRUE(read) << c.what << ": " << error;
    EXPECT_EQ(*read, replay) << c.what;
    EXPECT_EQ(EncodeReplay(*read), bytes) << c.what;
    EXPECT_EQ(read->marks.size(), BoutReplay::MarkCount(c.ticks)) << c.what;
  }

  // A training bout with the tools' actions (those after the last step are
  // not kept); a file of version 1, which had none, reads as it was.
  BoutReplay training = testing::RecordToyTraining(200, {0, 0, 0, 59, 60, 60, 61, 199, 200}, 5);
  // Nine actions go in for 200 steps, which are numbered 0 to 199. The one at tick 200 has no step
  // to belong to and is dropped, so eight remain and the last is at 199.
  EXPECT_EQ(training.events.size(), 8u);
  EXPECT_EQ(training.events[7].tick, 199u);
  EXPECT_EQ(training.events[7].action, TrainingAction::kLoad);
  BoutReplay old = RecordToyBout(SampleHeader(), 90, 2);
  // The writer follows the version that the replay carries, so this one is encoded without any
  // list of events.
  old.version = 1;
  for (const BoutReplay& replay : {training, old}) {
    std::string bytes = EncodeReplay(replay);
    std::string error;
    std::optional<BoutReplay> read = DecodeReplay(bytes, &error);
    ASSERT_TRUE(read) << replay.version << ": " << error;
    EXPECT_EQ(*read, replay);
    EXPECT_EQ(EncodeReplay(*read), bytes);
  }
  BoutReplay now = old;
  now.version = kFormatVersion;
  EXPECT_EQ(EncodeReplay(now).size(), EncodeReplay(old).size() + 4);  // the empty events' count
}

// Steps the recorded controls again from the start and compares the stored marks with hashes taken
// independently of the recorder.
TEST(BoutReplayFileTest, MarksAreTheStartEverySixtiethStepAndTheEnd) {
  BoutReplay replay = RecordToyBout(SampleHeader(), 130, 7);
  ToyBout::State state = ToyBout::Start(replay.header);
  std::vector<TickInput> inputs = replay.Inputs();
  ASSERT_EQ(inputs.size(), 130u);
  // The hash of the untouched start goes in first, so hashes[n] is the state after n steps and the
  // list has 131 entries for 130 steps.
  std::vector<uint64_t> hashes{ToyBout::Hash(state)};
  for (const TickInput& in : inputs) {
    ToyBout::Step(state, in);
    hashes.push_back(ToyBout::Hash(state));
  }
  ASSERT_EQ(replay.marks.size(), 4u);
  // With 130 steps the marks fall at 0, 60, 120 and, for the end, 130. The last is kept although
  // 130 is not a multiple of 60.
  EXPECT_EQ(replay.marks, (std::vector<uint64_t>{hashes[0], hashes[60], hashes[120], hashes[130]}));
  // MarkAt takes a tick and not an index into marks; it gives an empty result where no mark was
  // taken, as at 61.
  EXPECT_EQ(replay.MarkAt(130), hashes[130]);
  EXPECT_FALSE(replay.MarkAt(61));
  EXPECT_EQ(replay.header.outcome, ReplayOutcome::kPlayer1);
}

TEST(BoutReplayFileTest, ABoutOfAMinuteTakesAFewKilobytes) {
  // Controls held 4 to 30 ticks, as players do; and a worst case where both
  // players change their controls every single tick.
  BoutReplay typical = RecordToyBout(SampleHeader(), 3600, 1, 4, 30);
  BoutReplay mashed = RecordToyBout(SampleHeader(), 3600, 1, 1, 1);
  std::printf("a 60 s bout: %zu bytes typical, %zu bytes with controls changing every tick\n",
              EncodeReplay(typical).size(), EncodeReplay(mashed).size());
  EXPECT_LE(EncodeReplay(typical).size(), 2048u);
  // Two players changing every tick make up to 7200 runs in 3600 ticks, so this limit leaves
  // little more than one byte for a run of one tick.
  EXPECT_LE(EncodeReplay(mashed).size(), 8192u);
}

// The limit is 648000 ticks, three hours at 60 a second. The ten steps beyond it are dropped
// without spoiling the recording, and the result must still pass the reader, which refuses a
// higher count.
TEST(BoutReplayFileTest, ABoutPastTheLimitKeepsItsFirstThreeHours) {
  ReplayRecorder recorder(SampleHeader(), 1);
  for (uint32_t t = 0; t < kMaxTicks + 10; ++t) recorder.Record(TickInput{}, t);
  EXPECT_TRUE(recorder.Full());
  BoutReplay replay = recorder.Finish(ReplayOutcome::kUndecided);
  EXPECT_EQ(replay.ticks, kMaxTicks);
  std::string error;
  EXPECT_TRUE(DecodeReplay(EncodeReplay(replay), &error)) << error;
}

TEST(BoutReplayFileTest, NamesAreKeptAsValidShortText) {
  struct Case {
    std::string given, kept;
  };
  const Case cases[] = {
      {"プレイヤー", "プレイヤー"},
      {"a\tb", "a?b"},          // a control character
      {"\xC3(x", "?(x"},        // a broken sequence
      {"\xC0\xAF", "??"},       // an overlong '/'
      {"\xED\xA0\x80", "???"},  // a surrogate
      {"\xC2\x85", "??"},       // a C1 control
      {std::string(70, 'x'), std::string(64, 'x')},
      {std::string(63, 'x') + "あ", std::string(63, 'x')},  // a character is never cut
  };
  // Each bad byte becomes one question mark, so a broken sequence of three bytes gives three. The
  // limit counts bytes: 63 letters and a three-byte character would make 66, so the whole
  // character goes and 63 bytes remain. The name is then sent through a recording and a file,
  // which must come to the same result.
  for (const Case& c : cases) {
    EXPECT_EQ(FitName(c.given), c.kept) << c.given;
    EXPECT_TRUE(IsValidName(c.kept));
    ReplayHeader h = SampleHeader();
    h.side[1].name = c.given;
    std::string error;
    std::optional<BoutReplay> read = DecodeReplay(EncodeReplay(RecordToyBout(h, 5, 1)), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->header.side[1].name, c.kept);
  }
}

TEST(BoutReplayFileTest, EachBreakOfTheFormatIsRefusedWithItsReason) {
  // The offsets below hold only for the sample's names. A side has 13 bytes before its name, with
  // the seed at 2, the weapon category at 10 and the name's length at 12. With names of 15 and 2
  // bytes, side 2 starts at 28 + 13 + 15 = 56 and the ticks at 56 + 13 + 2 = 71. A name of another
  // length moves everything after it.
  const BoutReplay good = RecordToyBout(SampleHeader(), 70, 3);
  // Offsets of the sample header's fields.
  constexpr size_t kVersion = 8, kMode = 18, kOutcome = 19, kDate = 20, kSide1 = 28, kSide2 = 56, kTicks = 71,
                   kRuns1 = 75;
  using Edit = std::function<void(std::string&)>;
  // Changes one byte of the finished file, for breaks that a fixed offset can reach.
  auto set = [](size_t at, uint8_t value) { return Edit([=](std::string& b) { b[at] = char(value); }); };
  // Changes the replay before it is encoded, for breaks that move bytes or span several fields.
  // The writer does not refuse such a replay, so the break reaches the reader. The change is
  // captured by value because the returned function outlives this call.
  auto fromReplay = [](std::function<void(BoutReplay&)> change) {
    return [change](const BoutReplay& r) {
      BoutReplay edited = r;
      change(edited);
      return EncodeReplay(edited);
    };
  };
  // One break: make builds the bytes from the good replay, edit may be empty, and message need
  // only be a part of the reader's text.
  struct Case {
    const char* what;
    std::function<std::string(const BoutReplay&)> make;
    Edit edit;  // then resealed
    const char* message;
  };
  auto bytesOf = [](const BoutReplay& r) { return EncodeReplay(r); };
  auto training = [&](std::vector<TrainingEvent> events) {
    return fromReplay([events](BoutReplay& r) {
      r.header.mode = ReplayMode::kTraining;
      r.events = events;
    });
  };
  // The events' count: after the runs, before the marks and the checksum.
  const size_t kEvents = EncodeReplay(good).size() - 4 - 8 * good.marks.size() - 4;
  // Messages count players, runs and events from 1 while the vectors count from 0, so runs[1] is
  // player 2. Edits at an offset + 3 set the top byte of a four-byte count: 70 ticks become
  // 0x7F000046, far over the limit.
  const Case cases[] = {
      {"another kind of file", bytesOf, set(0, 'X'), "not a Varnel replay"},
      {"a newer format", bytesOf, set(kVersion, 4), "format version 4; this game reads versions 1 to 3"},
      {"format 0", bytesOf, set(kVersion, 0), "format version 0; this game reads versions 1 to 3"},
      {"mode 0", bytesOf, set(kMode, 0), "mode 0 is not a known mode"},
      {"mode 5", bytesOf, set(kMode, 5), "mode 5 is not a known mode"},
      {"outcome 4", bytesOf, set(kOutcome, 4), "outcome 4 is not a known outcome"},
      {"a date before 1970", bytesOf, set(kDate + 7, 0x80), "the date is out of range"},
      {"a fourth kind of player", bytesOf, set(kSide1, 3), "player 1's kind 3 is not a known kind"},
      {"a CPU without a level", bytesOf, set(kSide2, 1), "player 2's CPU level 0 is out of range"},
      {"a CPU level 6",
       fromReplay([](BoutReplay& r) {
         r.header.side[1] = {"", PlayerKind::kCpu, 6, 0, {0, 0}};
       }),
       {},
       "player 2's CPU level 6 is out of range"},
      {"a seed for a human", bytesOf, set(kSide1 + 2, 1), "player 1 has a CPU level or seed"},
      {"weapon category 1", bytesOf, set(kSide2 + 10, 1), "player 2's weapon category 1 is not a known"},
      {"a name too long", bytesOf, set(kSide1 + 12, 65), "player 1's name is 65 bytes long (at most 64)"},
      {"a name not UTF-8", bytesOf, set(kSide1 + 13, 0xFF), "player 1's name is not valid UTF-8 text"},
      {"too many ticks", bytesOf, set(kTicks + 3, 0x7F), "ticks is out of range (at most 648000)"},
      {"more runs than ticks", bytesOf, set(kRuns1, 71), "71 runs is out of range for 70 ticks"},
      {"no runs", bytesOf, set(kRuns1, 0), "0 runs is out of range for 70 ticks"},
      {"runs short of the ticks",
       fromReplay([](BoutReplay& r) { r.runs[1].back().length -= 1; }),
       {},
       "player 2's controls cover 69 of 70 ticks"},
      {"a run past the last tick",
       fromReplay([](BoutReplay& r) { r.runs[0].front().length += 100; }),
       {},
       "player 1's controls: run 1 goes past the last tick"},
      {"a run repeating the one before",
       fromReplay([](BoutReplay& r) {
         // 30 and 40 ticks add up to the full 70, so the repeated controls are the only thing
         // wrong. Neighbouring runs with equal controls must be written as one.
         r.runs[0] = {{Controls{5}, 30}, {Controls{5}, 40}};
       }),
       {},
       "player 1's controls: run 2 repeats the controls"},
      {"a number in a longer form than needed", fromReplay([](BoutReplay& r) {
         // This single run takes two bytes after the four-byte count of runs. The edit sets the
         // top bit of the second byte, which says that more follows, and adds a zero byte: the
         // value is the same, in three bytes instead of two.
         r.runs[0] = {{Controls{5}, 70}};
       }),
       [](std::string& b) { b.insert(kRuns1 + 4 + 2, 1, '\0'), b[kRuns1 + 4 + 1] |= char(0x80); },
       "is not in its shortest form"},
      {"a training event of no known kind",
       training({{3, TrainingAction{0}}}),
       {},
       "training event 1 is of no known kind"},
      {"a training event after the last step",
       training({{10, TrainingAction::kSave}, {70, TrainingAction::kLoad}}),
       {},
       "training event 2 comes after the last step"},
      {"a load before any save",
       training({{5, TrainingAction::kRefill}, {6, TrainingAction::kLoad}}),
       {},
       "training event 2 loads a state never saved"},
      {"training events in a versus bout",
       fromReplay([](BoutReplay& r) {
         // A save at tick 5 would be fine in training, so only the bout's mode can be the reason
         // for the refusal.
         r.events = {{5, TrainingAction::kSave}};
       }),
       {},
       "a bout that was not training has training events"},
      {"too many training events", bytesOf, set(kEvents + 3, 0x7F),
       "training events is out of range (at most 1048576)"},
      {"a mark missing",
       fromReplay([](BoutReplay& r) { r.marks.pop_back(); }),
       {},
       "the file ends early, in the state hashes"},
      {"bytes after the end", bytesOf, [](std::string& b) { b.insert(b.size() - 4, "junk"); },
       "4 bytes follow the end of the replay"},
      {"a damaged byte", bytesOf, [](std::string& b) { b[b.size() - 20] ^= 1, b[b.size() - 1] ^= 1; },
       "the checksum does not match: the file is damaged"},
  };
  for (const Case& c : cases) {
    std::string bytes = c.make(good);
    if (c.edit) {
      c.edit(bytes);
      // Without a matching checksum the other edited rows could be refused for the checksum
      // instead of the rule they name. The damaged byte keeps its wrong checksum because that is
      // the break it shows.
      if (std::string(c.what) != "a damaged byte") Reseal(bytes);
    }
    EXPECT_NE(Refusal(bytes).find(c.message), std::string::npos) << c.what << ": " << Refusal(bytes);
  }
  // One byte over the size limit is refused for its size, although the content is no replay
  // either.
  EXPECT_NE(Refusal(std::string(kMaxFileBytes + 1, 'V')).find("more than any replay"), std::string::npos);
}

// Tries each length from empty to one byte short. A cut file has no valid checksum either, so the
// reader must notice the missing part first to give this message. A cut inside the magic leaves
// too little to know the file by, and is reported as another kind of file.
TEST(BoutReplayFileTest, EveryCutOfAFileIsRefusedAsEndingEarly) {
  for (const BoutReplay& replay :
       {RecordToyBout(SampleHeader(), 70, 3), testing::RecordToyTraining(70, {0, 0, 0, 30, 69}, 3)}) {
    std::string bytes = EncodeReplay(replay);
    for (size_t size = 0; size < bytes.size(); ++size) {
      std::string error = Refusal(bytes.substr(0, size));
      const char* expected = size < sizeof kMagic ? "not a Varnel replay" : "the file ends early, in ";
      EXPECT_NE(error.find(expected), std::string::npos) << size << ": " << error;
    }
  }
}

// Plays a replay under the toy rules: where it stops, and the states it
// showed on the way.
struct Watched {
  // Empty when the replay ran to its end without disagreeing with its marks.
  std::optional<ReplayDifference> difference;
  uint32_t reached = 0;
  std::vector<uint64_t> hashes;
};
Watched Watch(const BoutReplay& replay) {
  // The rules' hash comes from the sample and not from the replay, as a game would pass its own.
  // An edited hash in the header therefore leaves the play itself unchanged.
  ReplayTimeline<ToyBout> timeline(replay, ToyBout::Start(replay.header), SampleHeader().rulesHash);
  // The first hash is taken after the first advance, so the start state is not among them.
  Watched w;
  while (timeline.Advance()) w.hashes.push_back(ToyBout::Hash(timeline.Current()));
  w.difference = timeline.Difference();
  w.reached = timeline.Tick();
  return w;
}

TEST(BoutReplayFileTest, EveryByteFlippedIsRefusedOrStopsAtAMark) {
  // Damage as it comes is caught by the checksum. Damage with the checksum
  // made right again (an edit) is caught by the structure's rules or at a
  // mark; else the bout played is the one recorded.
  // A versus bout, and a training bout with the tools' actions.
  for (const BoutReplay& original : {RecordToyBout(SampleHeader(), 130, 9),
                                     testing::RecordToyTraining(130, {0, 20, 61, 61, 100, 129}, 9)}) {
    const std::string bytes = EncodeReplay(original);
    const Watched played = Watch(original);
    int refused = 0, stopped = 0, same = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
      // The lowest bit, the highest bit and all eight bits of the byte.
      for (uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ flip);
        std::string error;
        EXPECT_FALSE(DecodeReplay(damaged, &error)) << "byte " << at;
        EXPECT_FALSE(error.empty());
        // Resealing would only put a flipped checksum byte right again and give back the original
        // file.
        if (at + 4 >= bytes.size()) continue;  // the checksum itself
        Reseal(damaged);
        std::optional<BoutReplay> edited = DecodeReplay(damaged, &error);
        if (!edited) {
          EXPECT_FALSE(error.empty());
          ++refused;
          continue;
        }
        Watched w = Watch(*edited);
        if (w.difference) {
          // Play must stop on the very tick where the disagreement was found and show nothing
          // beyond it.
          EXPECT_EQ(w.reached, w.difference->tick) << "byte " << at;
          // At a mark, or where a load or a refill found another bout.
          const bool atEvent =
              std::any_of(edited->events.begin(), edited->events.end(), [&](const TrainingEvent& e) {
                return e.tick == w.difference->tick && e.action != TrainingAction::kSave;
              });
          // Only the presence of a mark at this tick counts here, not its value. A save is no
          // place to find a difference, so one reported at a save alone fails.
          EXPECT_TRUE(edited->MarkAt(w.difference->tick) || atEvent) << "byte " << at;
          ++stopped;
        } else {
          // Only what does not change the bout: names, the date, the rules'
          // hash, the outcome, who played.
          EXPECT_EQ(edited->Inputs(), original.Inputs()) << "byte " << at;
          EXPECT_EQ(edited->header.side[0].weapon, original.header.side[0].weapon) << "byte " << at;
          EXPECT_EQ(edited->header.side[1].weapon, original.header.side[1].weapon) << "byte " << at;
          EXPECT_EQ(edited->header.mode, original.header.mode) << "byte " << at;
          EXPECT_EQ(w.reached, original.ticks);
          // Equal controls and weapons would not prove an equal bout, so the state after each
          // advance is compared too.
          EXPECT_EQ(w.hashes, played.hashes) << "byte " << at;
          ++same;
        }
      }
    }
    // All three outcomes must occur for each of the two replays; otherwise one of the branches
    // above was never put to the test.
    EXPECT_GT(refused, 0);
    EXPECT_GT(stopped, 0);
    EXPECT_GT(same, 0);
  }
}

}  // namespace
}  // namespace varnel::replay
