// The bout as a value: copies of a state step alike, one changed input
// shows in every hash after it, save and restore are plain copies, and the
// sync test (in the session and through the real program) finds state that
// lives outside the value and nothing else.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SoakScript.h"
#include "support/BattleFixture.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

// Seeded play for both players: each holds a random set of controls for a
// random while, so walks, dashes, jumps, every attack and shots all happen.
class RandomPlay {
 public:
  explicit RandomPlay(uint32_t seed) : x_(seed * 2654435761u + 1) {}
  TickInput Next() {
    for (int p = 0; p < 2; ++p) {
      if (hold_[p]-- > 0) continue;
      hold_[p] = static_cast<int>(Rand() % 40);
      // Attack in half the spells, so that blows and shots come often.
      input_.player[p].bits =
          static_cast<uint8_t>((Rand() & Controls::kAllBits) | (Rand() % 2 ? Controls::kAttack : 0));
    }
    return input_;
  }

 private:
  uint32_t Rand() {
    x_ ^= x_ << 13, x_ ^= x_ >> 17, x_ ^= x_ << 5;
    return x_;
  }
  uint32_t x_;
  int hold_[2] = {0, 0};
  TickInput input_;
};

struct BattleCore : testing::BattleFixture {
  // A state a few hundred ticks into a bout of a magic weapon against the
  // knife, the two having walked up to each other (shots, stabs and slashes
  // all in play).
  BattleState MidBout(uint32_t seed) {
    StartBout(testing::MakeWeapon("ガルム", wcMagic, 2, 3),
              testing::MakeWeapon("アサシンダガー", wcKnife, 5, 1));
    BattleState s = State();
    TickInput closer;
    closer.player[0].bits = Controls::kRight;
    closer.player[1].bits = Controls::kLeft;
    for (int i = 0; i < 100; ++i) Step(s, closer);
    RandomPlay play(seed);
    for (int i = 0; i < 200; ++i) Step(s, play.Next());
    return s;
  }
};

TEST_F(BattleCore, TheStateIsSmallAndHasNoHiddenBytes) {
  static_assert(std::is_trivially_copyable_v<BattleState>);
  EXPECT_LE(sizeof(BattleState), 1024u);
  // A copy has the same bytes, so the hash (which reads the bytes) is a
  // function of the fields alone.
  const BattleState a = MidBout(1);
  BattleState b;
  std::memcpy(&b, &a, sizeof a);
  EXPECT_EQ(Hash(a), Hash(b));
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST_F(BattleCore, TwoCopiesSteppedAlikeStayAlikeEveryTick) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    BattleState a = MidBout(seed);
    BattleState b = a;
    RandomPlay play(seed + 100);
    int shots = 0, hits = 0;
    for (int t = 0; t < 600; ++t) {
      const TickInput in = play.Next();
      const StepEvents ea = Step(a, in), eb = Step(b, in);
      ASSERT_EQ(Hash(a), Hash(b)) << "seed " << seed << " tick " << t;
      ASSERT_EQ(ea.cueCount, eb.cueCount);
      shots += a.ShotCount > 0;
      hits += ea.cueCount;
    }
    // The stretch did exercise the bout.
    EXPECT_GT(shots + hits, 0) << "seed " << seed;
  }
}

TEST_F(BattleCore, OneChangedInputChangesEveryHashAfterIt) {
  StartBout();
  BattleState a = State();
  BattleState b = a;
  // Player 2 plays at random throughout; player 1 stands, but for one tick
  // in which it walks left in one copy and right in the other. Nothing moves
  // player 1 afterwards, so the copies never meet again.
  RandomPlay play(5);
  for (int t = 0; t < 400; ++t) {
    TickInput in = play.Next();
    in.player[0].bits = 0;
    TickInput other = in;
    if (t == 10) in.player[0].bits = Controls::kLeft, other.player[0].bits = Controls::kRight;
    Step(a, in);
    Step(b, other);
    if (t < 10)
      ASSERT_EQ(Hash(a), Hash(b)) << t;
    else
      ASSERT_NE(Hash(a), Hash(b)) << t;
  }
}

TEST_F(BattleCore, RestoringASavedStateReplaysTheSameTicks) {
  BattleState live = MidBout(6);
  const BattleState saved = live;
  RandomPlay play(7);
  std::vector<TickInput> inputs;
  std::vector<uint64_t> hashes;
  for (int t = 0; t < 200; ++t) {
    inputs.push_back(play.Next());
    Step(live, inputs.back());
    hashes.push_back(Hash(live));
  }
  live = saved;
  for (int t = 0; t < 200; ++t) {
    Step(live, inputs[t]);
    ASSERT_EQ(Hash(live), hashes[t]) << t;
  }
}

TEST_F(BattleCore, TheSessionsSyncTestPassesAPlainBoutAndCatchesStateChangedFromOutside) {
  for (int depth : {1, 8}) {
    StartBout();
    form->Bout.SyncTestDepth = depth;
    form->Bout.Start(Form1->Bout.Records[0], Form1->Bout.Records[1], State().Art[0], State().Art[1]);
    RandomPlay play(8);
    for (int t = 0; t < 1000; ++t) form->Bout.Step(play.Next());
    EXPECT_FALSE(form->Bout.FirstMismatch) << depth;
  }
  // A change between two steps that the saved states do not know of: the
  // next re-run from before it disagrees with what was played.
  StartBout();
  form->Bout.SyncTestDepth = 2;
  form->Bout.Start(Form1->Bout.Records[0], Form1->Bout.Records[1], State().Art[0], State().Art[1]);
  for (int t = 0; t < 5; ++t) form->Bout.Step(TickInput{});
  form->Bout.State.Fighters[0].X += 1;
  form->Bout.Step(TickInput{});
  ASSERT_TRUE(form->Bout.FirstMismatch);
  EXPECT_EQ(form->Bout.FirstMismatch->tick, 6u);
  EXPECT_NE(form->Bout.FirstMismatch->played, form->Bout.FirstMismatch->rerun);
}

// Through the real program: the soak and a scripted versus bout, with and
// without --synctest: the same trace to the byte, and a hash on every
// battle line and on no other.
TEST(BattleCoreProgram, SyncTestRunsGiveTheSameTraceAsPlainRuns) {
  const std::string versus =
      "0 pad attach\n2 mouse down left 50 150\n2 mouse up left 50 150\n4 mouse down left 499 136\n"
      "4 mouse up left 499 136\n6 mouse down left 320 40\n6 mouse up left 320 40\n8 mouse down left 319 455\n"
      "8 mouse up left 319 455\n10 mouse down left 319 455\n10 mouse up left 319 455\n"
      "30 key Right down\n40 pad axis 0 -32768\n90 key Right up\n100 key Down down\n100 key Z down\n"
      "120 pad axis 0 0\n130 pad button 0 down\n160 key Z up\n180 pad button 0 up\n"
      "200 key X down\n205 key Z down\n230 key X up\n260 key Z up\n";
  struct Run {
    std::string name, replay;
    int frames;
  };
  const Run runs[] = {{"soak", soak::MakeSoakReplay(21, 3000), 3000}, {"versus", versus, 400}};
  for (const Run& r : runs) {
    const std::vector<std::string> args = {"--frames", std::to_string(r.frames), "--trace", "-"};
    auto plain = testing::RunGame(r.replay, args);
    ASSERT_EQ(plain.status, 0) << plain.errors;
    int battle = 0;
    for (const std::string& l : plain.lines) {
      const bool inBattle = testing::JsonField(l, "screen") == "3";
      battle += inBattle;
      const std::string hash = testing::JsonField(l, "hash");
      EXPECT_EQ(hash.size(), inBattle ? 18u : 4u) << l;
    }
    EXPECT_GT(battle, 100) << r.name;
    for (const char* depth : {"1", "8"}) {
      std::vector<std::string> synced = args;
      synced.insert(synced.end(), {"--synctest", depth});
      auto run = testing::RunGame(r.replay, synced);
      ASSERT_EQ(run.status, 0) << r.name << " " << depth << ": " << run.errors;
      EXPECT_TRUE(run.lines == plain.lines) << r.name << " --synctest " << depth;
    }
  }
}

TEST(BattleCoreProgram, SyncTestTakesADepthFromOneToEight) {
  for (const char* bad : {"0", "9", "x", "-1"}) {
    auto run = testing::RunGame("", {"--synctest", bad, "--frames", "1"});
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_NE(run.errors.find("--synctest"), std::string::npos) << run.errors;
  }
}

}  // namespace
}  // namespace varnel
