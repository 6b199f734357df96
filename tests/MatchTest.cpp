// The match's tick: every device read once a tick whoever plays its side,
// each side's controls from its one source (the device, the CPU, the
// training dummy over the usual source, the other machine's or the replay's
// through the driver), and nothing else changes them.
#include <gtest/gtest.h>

#include <memory>

#include "cpu/CpuPlayer.h"
#include "match/Match.h"
#include "platform/KeyboardState.h"
#include "training/TrainingTools.h"

namespace varnel {
namespace {

// A device holding fixed controls, counting its reads.
struct CountingSource : ControlSource {
  explicit CountingSource(uint8_t bits) { held.bits = bits; }
  Controls Read() override {
    ++reads;
    return held;
  }
  Controls held;
  int reads = 0;
};

// What a driver was handed.
struct RecordingDriver : BoutDriver {
  StepEvents Step(const TickInput& read) override {
    handed = read;
    ++steps;
    return {};
  }
  TickInput handed;
  int steps = 0;
};

struct MatchTest : ::testing::Test {
  MatchTest() {
    auto one = std::make_unique<CountingSource>(Controls::kRight | Controls::kAttack);
    auto two = std::make_unique<CountingSource>(Controls::kLeft);
    device[0] = one.get();
    device[1] = two.get();
    devices.SetSource(0, std::move(one));
    devices.SetSource(1, std::move(two));
  }
  void Start(MatchMode mode, int cpuSide = -1) {
    MatchSetup setup;
    setup.mode = mode;
    for (PlayerSlot& slot : setup.slot) slot.record.Category = wcSword;
    if (cpuSide >= 0) setup.slot[cpuSide] = {setup.slot[cpuSide].record, 3, 77};
    match.Start(setup, SideArt{}, SideArt{}, &tools);
  }
  BattleControls devices;
  CountingSource* device[2];
  TrainingTools tools;
  Match match{devices};
};

TEST_F(MatchTest, EachDeviceIsReadOnceATickWhoeverPlaysItsSide) {
  struct Case {
    const char* name;
    MatchMode mode;
    int cpuSide;
    bool driven;
    uint8_t player1, player2;  // the controls the step or the driver gets
  } cases[] = {
      {"versus", MatchMode::Versus, -1, false, Controls::kRight | Controls::kAttack, Controls::kLeft},
      {"training, the dummy as usual", MatchMode::Training, -1, false, Controls::kRight | Controls::kAttack,
       Controls::kLeft},
      // Online this machine's player 1 device plays its own side; the other
      // side's controls are the driver's to find.
      {"online host", MatchMode::OnlineHost, -1, true, Controls::kRight | Controls::kAttack, 0},
      {"online guest", MatchMode::OnlineGuest, -1, true, 0, Controls::kRight | Controls::kAttack},
      {"watching", MatchMode::Watch, -1, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.mode, c.cpuSide);
    RecordingDriver driver;
    if (c.driven) match.SetDriver(&driver);
    device[0]->reads = device[1]->reads = 0;
    for (int t = 0; t < 3; ++t) match.Tick();
    EXPECT_EQ(device[0]->reads, 3);
    EXPECT_EQ(device[1]->reads, 3);
    const TickInput used = c.driven ? driver.handed : match.Bout.LastInput;
    EXPECT_EQ(used.player[0].bits, c.player1);
    EXPECT_EQ(used.player[1].bits, c.player2);
    EXPECT_EQ(driver.steps, c.driven ? 3 : 0);
    EXPECT_EQ(match.Bout.State.Tick, c.driven ? 0u : 3u);
    match.Leave();
  }
}

// The CPU is its side's source: it plays from the bout as it stands, as a
// CpuPlayer of its level and seed would, and the device of that side is
// still read (its controls unused).
TEST_F(MatchTest, TheCpuIsItsSidesSource) {
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    Start(MatchMode::Versus, side);
    CpuPlayer same(side, 3, 77);
    device[0]->reads = device[1]->reads = 0;
    for (int t = 0; t < 120; ++t) {
      const BattleState before = match.Bout.State;
      const TickInput last = match.Bout.LastInput;
      const Controls expected = same.Decide(before, last);
      match.Tick();
      ASSERT_EQ(match.Bout.LastInput.player[side].bits, expected.bits) << t;
      ASSERT_EQ(match.Bout.LastInput.player[1 - side].bits, device[1 - side]->held.bits) << t;
    }
    EXPECT_EQ(device[side]->reads, 120);
    const replay::ReplayHeader header = match.Header(1, "me", "");
    EXPECT_EQ(header.mode, replay::ReplayMode::kCpu);
    EXPECT_EQ(header.side[side].kind, replay::PlayerKind::kCpu);
    EXPECT_EQ(header.side[side].cpuLevel, 3);
    EXPECT_EQ(header.side[side].cpuSeed, 77u);
    EXPECT_EQ(header.side[1 - side].kind, replay::PlayerKind::kLocal);
    match.Leave();
  }
}

// While the training dummy records, player 1's controls move it and player
// 1 holds nothing; without the window's focus a device holds nothing.
TEST_F(MatchTest, TheDummyRecordsPlayerOneAndAnUnfocusedDeviceHoldsNothing) {
  Start(MatchMode::Training);
  platform::KeyboardState keys;
  keys.Set(0x43, TrainingTools::kRecordKey, true);
  tools.ReadKeys(keys, match.Bout, 1);
  ASSERT_EQ(tools.Dummy().GetMode(), TrainingDummy::Mode::Record);
  match.Tick();
  EXPECT_EQ(match.Bout.LastInput.player[0].bits, 0);
  EXPECT_EQ(match.Bout.LastInput.player[1].bits, Controls::kRight | Controls::kAttack);
  EXPECT_EQ(tools.Dummy().Recorded(), 1);

  Start(MatchMode::OnlineHost, 1);
  RecordingDriver driver;
  match.SetDriver(&driver);
  match.SetFocus(false);
  match.Tick();
  EXPECT_EQ(driver.handed.player[0].bits, 0);
}

}  // namespace
}  // namespace varnel
