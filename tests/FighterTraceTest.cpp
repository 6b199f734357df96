// The trace's fighter objects: every field in its place, doubles that read
// back exactly, and null outside a bout.
#include <gtest/gtest.h>

#include "app/TraceWriter.h"
#include "support/BattleFixture.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

using namespace testing;

using FighterTraceTest = BattleFixture;

TEST_F(FighterTraceTest, FighterFieldsInTheirOrderWithTheSinkWidenedFromSingle) {
  StartBout(MakeWeapon("フリューゲル", wcSword, 2, 3), MakeWeapon("ガルム", wcMagic, 2, 3), true);
  // Both inputs are set before the single tick, so one trace line catches player 1 leaving the
  // ground and player 2 taking a first step.
  Key(kVkX, true);
  PadAxis(0, -32768);
  Tick();
  const std::string line = TraceLine(1, *form);
  const std::string p1 = JsonField(line, "p1");
  // The value 7.85 held in single precision widens to 7.8499999046325684, and the same tail shows
  // up in y as 292.94999990463259. Comparing the text rather than parsed numbers pins the field
  // order and the digits together.
  EXPECT_EQ(
      p1,
      "{\"x\":100,\"y\":292.94999990463259,\"hp\":1000,\"fallen\":false,\"jumpState\":1,\"jumpTimer\":119,"
      "\"jumpSink\":7.8499999046325684,\"dashTimer\":0,\"walkFrame\":0,\"attackKind\":0,\"attackFrame\":0,"
      "\"hurtTimer\":0,\"magicReady\":true,\"special\":1,\"power\":7,\"size\":8,\"weapon\":"
      "{\"category\":0,\"index\":0,\"name\":\"フリューゲル\",\"power\":2,\"size\":3}}");
  // One step of 1.6 from 540 gives 538.4, whose nearest double prints like this at 17 significant
  // digits.
  EXPECT_EQ(JsonField(JsonField(line, "p2"), "x"), "538.39999999999998");
  EXPECT_EQ(JsonField(JsonField(line, "p2"), "walkFrame"), "1");
  EXPECT_EQ(JsonField(line, "sprites"), "16");
}

TEST_F(FighterTraceTest, NoFightersOutsideTheBattle) {
  CloseForm();
  form = np.Start();
  const std::string line = TraceLine(1, *form);
  EXPECT_EQ(JsonField(line, "p1"), "null");
  EXPECT_EQ(JsonField(line, "p2"), "null");
}

}  // namespace
}  // namespace varnel
