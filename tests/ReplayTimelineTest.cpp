// Watching a replay: moving about it by saved states gives the states of
// playing straight through, and the first mark that differs stops it with
// the tick and whether the rules differ.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "replay/ReplayCheck.h"
#include "replay/ReplayTimeline.h"
#include "replay/ReplayWatcher.h"
#include "support/ToyBout.h"

namespace varnel::replay {
namespace {

using testing::RecordToyBout;
using testing::SampleHeader;
using testing::ToyBout;
using Timeline = ReplayTimeline<ToyBout>;

constexpr uint64_t kRules = 0x1234'5678'9ABC'DEF0ull;  // the sample header's

Timeline Watch(const BoutReplay& replay) {
  return Timeline(replay, ToyBout::Start(replay.header), kRules);
}

TEST(ReplayTimelineTest, JumpingAboutGivesTheHashesOfPlayingStraightThrough) {
  std::vector<BoutReplay> replays;
  for (uint32_t ticks : {1u, 299u, 3600u, 70000u})
    replays.push_back(RecordToyBout(SampleHeader(), ticks, ticks));
  // Training bouts whose tools saved, loaded and refilled the bout: before
  // the first step, on and about the saved states' ticks, several between
  // two steps, just before the last step.
  std::vector<uint32_t> actions = {0, 0, 1, 59, 60, 60, 61, 300, 1000, 1000, 1000, 1000, 2000, 3599};
  replays.push_back(testing::RecordToyTraining(3600, actions, 3));
  actions.clear();
  for (uint32_t t = 0; t < 70000; t += 997) actions.insert(actions.end(), {t, t + 120, t + 120});
  replays.push_back(testing::RecordToyTraining(70000, actions, 4));
  ASSERT_EQ(replays[4].events.size(), 14u);
  ASSERT_EQ(replays[5].events.size(), actions.size());
  for (const BoutReplay& replay : replays) {
    const uint32_t ticks = replay.ticks;
    Timeline straight = Watch(replay);
    std::vector<uint64_t> hashes{ToyBout::Hash(straight.Current())};
    while (straight.Advance()) hashes.push_back(ToyBout::Hash(straight.Current()));
    ASSERT_EQ(hashes.size(), ticks + 1u);
    EXPECT_FALSE(straight.Difference());

    // Back 5 s, to the start, forward a step, far ahead, past the end, in a
    // seeded random order.
    Timeline jumping = Watch(replay);
    std::mt19937 rng(ticks);
    for (int move = 0; move < 400; ++move) {
      switch (rng() % 5) {
        case 0:
          jumping.Back(300);
          break;
        case 1:
          jumping.Seek(0);
          break;
        case 2:
          jumping.Advance();
          break;
        case 3:
          jumping.Seek(rng() % (ticks + 100));
          break;
        default:
          for (int i = 0; i < 90; ++i) jumping.Advance();
      }
      ASSERT_LE(jumping.Tick(), ticks);
      ASSERT_EQ(ToyBout::Hash(jumping.Current()), hashes[jumping.Tick()]) << "tick " << jumping.Tick();
    }
    EXPECT_FALSE(jumping.Difference());
  }
}

TEST(ReplayTimelineTest, StepsAreEventsWhenPlayedAndSilentWhenJumpedOver) {
  Timeline timeline = Watch(RecordToyBout(SampleHeader(), 200, 1));
  EXPECT_EQ(timeline.Advance(), 1);  // the toy's events count its steps
  EXPECT_EQ(timeline.LastInput(), timeline.Replay().Inputs()[0]);
  timeline.Seek(150);
  EXPECT_EQ(timeline.Tick(), 150u);
  timeline.Back(300);
  EXPECT_EQ(timeline.Tick(), 0u);
  EXPECT_FALSE(timeline.LastInput());
  timeline.Seek(199);
  EXPECT_EQ(timeline.Advance(), 200);
  EXPECT_TRUE(timeline.AtEnd());
  EXPECT_FALSE(timeline.Advance());
  EXPECT_EQ(timeline.Tick(), 200u);
}

TEST(ReplayTimelineTest, TheFirstDifferingMarkStopsTheWatcher) {
  struct Case {
    const char* what;
    BoutReplay replay;
    uint64_t salt;  // other rules
    uint64_t rules;
    uint32_t stop;
    bool rulesDiffer;
    const char* says;
  };
  // Player 1 holds one control throughout; then one step of it changed,
  // as an edited file with its checksum made right again.
  BoutReplay base = RecordToyBout(SampleHeader(), 200, 4);
  base.runs[0] = {{Controls{1}, 200}};
  testing::MarkUnderToyRules(base);
  BoutReplay changed = base;
  changed.runs[0] = {{Controls{1}, 99}, {Controls{2}, 1}, {Controls{1}, 100}};
  // A training bout refilled before its first step, played without it; and
  // one whose saves, loads and refills come before a changed input.
  BoutReplay unrefilled = testing::RecordToyTraining(200, {0, 0, 0}, 4);
  unrefilled.events.clear();
  BoutReplay trained = testing::RecordToyTraining(200, {0, 30, 30, 100, 100, 110}, 5);
  std::vector<TickInput> inputs = trained.Inputs();
  inputs[150].player[1].bits ^= Controls::kJump;
  trained.runs[1].clear();
  for (const TickInput& input : inputs) AppendControls(trained.runs[1], input.player[1]);
  // And one where a load throws away a bout an input changed: the load
  // finds it.
  BoutReplay thrown = testing::RecordToyTraining(200, {0, 70, 70}, 6);
  inputs = thrown.Inputs();
  inputs[65].player[0].bits ^= Controls::kLeft;
  thrown.runs[0].clear();
  for (const TickInput& input : inputs) AppendControls(thrown.runs[0], input.player[0]);

  const Case cases[] = {
      {"an input changed at step 100", changed, 0, kRules, 120, false, "same rules"},
      {"rules that differ from the start", base, 7, kRules + 1, 0, true, "another version"},
      {"a change of rules the rules' hash missed", base, 7, kRules, 0, false, "fault worth reporting"},
      {"the tools' actions left out", unrefilled, 0, kRules, 60, false, "same rules"},
      {"an input changed after the tools acted", trained, 0, kRules, 180, false, "same rules"},
      {"an input changed before a load", thrown, 0, kRules, 70, false, "same rules"},
  };
  for (const Case& c : cases) {
    ToyBout::salt = c.salt;
    Timeline timeline(c.replay, ToyBout::Start(c.replay.header), c.rules);
    std::vector<uint64_t> hashes{ToyBout::Hash(timeline.Current())};
    while (timeline.Advance()) hashes.push_back(ToyBout::Hash(timeline.Current()));
    ASSERT_TRUE(timeline.Difference()) << c.what;
    EXPECT_EQ(timeline.Difference()->tick, c.stop) << c.what;
    EXPECT_EQ(timeline.Tick(), c.stop) << c.what;
    EXPECT_EQ(timeline.Difference()->rulesDiffer, c.rulesDiffer) << c.what;
    std::string line = DescribeDifference(*timeline.Difference());
    EXPECT_NE(line.find("at tick " + std::to_string(c.stop)), std::string::npos) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    // Going back shows the bout up to there, as it did; it never passes the
    // difference.
    timeline.Seek(0);
    for (uint32_t t = 0; t < c.stop; ++t) {
      ASSERT_EQ(ToyBout::Hash(timeline.Current()), hashes[t]) << c.what << ", tick " << t;
      ASSERT_TRUE(timeline.Advance()) << c.what;
    }
    timeline.Seek(0);
    timeline.Seek(200);
    EXPECT_EQ(timeline.Tick(), c.stop) << c.what;
    ToyBout::salt = 0;
  }
  EXPECT_NE(DescribeDifference({120, 1, 2, false}).find("after tick 60 still matched"), std::string::npos);
}

TEST(ReplayTimelineTest, TheWatchersControlsPlayPauseStepSpeedUpAndJumpBack) {
  ReplayWatcher<ToyBout> watcher(RecordToyBout(SampleHeader(), 1000, 2), ToyBout::Start(SampleHeader()),
                                 kRules);
  auto tick = [&] { return watcher.Timeline().Tick(); };
  struct Step {
    const char* what;
    std::function<void()> command;
    size_t steps;   // played by the frame after the command
    uint32_t tick;  // where the frame leaves the timeline
  };
  const Step script[] = {
      {"plays", [] {}, 1, 1},
      {"x2", [&] { watcher.SetSpeed(2); }, 2, 3},
      {"x4", [&] { watcher.SetSpeed(4); }, 4, 7},
      {"no x3", [&] { watcher.SetSpeed(3); }, 1, 8},
      {"paused", [&] { watcher.TogglePause(); }, 0, 8},
      {"a step", [&] { watcher.StepOnce(); }, 1, 9},
      {"still paused", [] {}, 0, 9},
      {"to 500",
       [&] {
         watcher.TogglePause(), watcher.SetSpeed(4);
         for (int i = 0; i < 122; ++i) watcher.Frame();
       },
       4, 501},
      {"back 5 s", [&] { watcher.Back(); }, 4, 205},
      {"to the start", [&] { watcher.ToStart(); }, 4, 4},
      {"to the end",
       [&] {
         for (int i = 0; i < 249; ++i) watcher.Frame();
       },
       0, 1000},
  };
  for (const Step& s : script) {
    s.command();
    std::vector<int> played = watcher.Frame();
    EXPECT_EQ(played.size(), s.steps) << s.what;
    EXPECT_EQ(tick(), s.tick) << s.what;
    // The toy's events count the steps of the state: the last one played is
    // the tick reached.
    if (!played.empty()) {
      EXPECT_EQ(uint32_t(played.back()), tick()) << s.what;
    }
  }
  // Not a step of its own while playing.
  watcher.StepOnce();
  EXPECT_TRUE(watcher.Frame().empty());
}

}  // namespace
}  // namespace varnel::replay
