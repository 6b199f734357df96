/*
 * Checks how held keys become the set of input states that the game reads, from the bit layout of
 * the set up to a fighter's attack. The fixture's tests change a key table or the window's active
 * flag, call Refresh, and then look at the set; a change does not show until that call. Refresh
 * adds or removes a state only when its keys go from all up to some down or back, so the tests
 * depend on how many Refresh calls fall between changes. The last test drives the whole form
 * instead, tick by tick.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/MainForm.h"
#include "screens/Battle.h"
#include "input/InputStates.h"
#include "input/TDXInput.h"
#include "platform/KeyboardState.h"
#include "support/NullPlatform.h"

namespace varnel {
namespace {

// --- The state set ----------------------------------------------------------

TEST(InputStatesTest, StateNIsBitNMod8OfByteNDiv8) {
  for (int n = 0; n < kInputStateCount; ++n) {
    SCOPED_TRACE(n);
    const InputState state = static_cast<InputState>(n);
    InputStates set;
    set.Include(state);
    // All five bytes are compared, so a stray bit elsewhere fails too. State 12, for example, must
    // give 16 in byte 1 (12 / 8 = 1, 1 << 4 = 16) and 0 in the others.
    for (int b = 0; b < 5; ++b) EXPECT_EQ(set.bytes[b], b == n / 8 ? 1 << (n % 8) : 0);
    for (int other = 0; other < kInputStateCount; ++other)
      EXPECT_EQ(HasState(static_cast<InputState>(other), set), other == n);
    set.Exclude(state);
    EXPECT_TRUE(set.Empty());
  }
  EXPECT_EQ(static_cast<int>(InputState::Button1), 4);
  EXPECT_EQ(static_cast<int>(InputState::Button9), 12);
  EXPECT_EQ(static_cast<int>(InputState::Button32), 35);
}

TEST(InputStatesTest, SetsAreValues) {
  InputStates a;
  a.Include(InputState::Button2);
  InputStates copy = a;
  a.Exclude(InputState::Button2);
  a.Include(InputState::Left);
  EXPECT_TRUE(HasState(InputState::Button2, copy));
  EXPECT_FALSE(HasState(InputState::Left, copy));
  EXPECT_NE(a, copy);
  copy = a;
  EXPECT_EQ(a, copy);
}

// --- Player 1's keyboard ----------------------------------------------------

class DXInputTest : public ::testing::Test {
 protected:
  void Press(int vk, bool down) { keys_.Set(0, vk, down); }
  // Lists the whole set in state order, so comparing it with a one-element vector also proves that
  // no other state is in.
  std::vector<InputState> Held() const {
    std::vector<InputState> held;
    for (int n = 0; n < kInputStateCount; ++n)
      if (HasState(static_cast<InputState>(n), input_.States)) held.push_back(static_cast<InputState>(n));
    return held;
  }

  platform::KeyboardState keys_;
  bool active_ = true;
  // Declared last because members are built in order and this one takes the two above. It has to
  // follow later changes of active_, which the focus tests flip after construction.
  TDXInput input_{keys_, active_};
};

struct KeyCase {
  int vk;
  InputState state;
};
// Twelve keys for eight states: each direction has an arrow and a keypad key, each button here a
// single key.
const KeyCase kKeyMap[] = {
    {0x26, InputState::Up},      {0x68, InputState::Up},      {0x28, InputState::Down},
    {0x62, InputState::Down},    {0x25, InputState::Left},    {0x64, InputState::Left},
    {0x27, InputState::Right},   {0x66, InputState::Right},   {0x5A, InputState::Button1},
    {0x58, InputState::Button2}, {0x20, InputState::Button3}, {0x1B, InputState::Button9},
};

TEST_F(DXInputTest, EachKeyEntersAndLeavesItsState) {
  for (const KeyCase& c : kKeyMap) {
    SCOPED_TRACE(::testing::Message() << "VK 0x" << std::hex << c.vk);
    Press(c.vk, true);
    input_.Refresh();
    EXPECT_EQ(Held(), std::vector<InputState>{c.state});
    input_.Refresh();  // still held: stays
    EXPECT_EQ(Held(), std::vector<InputState>{c.state});
    Press(c.vk, false);
    input_.Refresh();
    EXPECT_TRUE(input_.States.Empty());
  }
}

TEST_F(DXInputTest, NoOtherKeyReachesAnyState) {
  std::set<int> mapped;
  for (const KeyCase& c : kKeyMap) mapped.insert(c.vk);
  for (int vk = 1; vk < 256; ++vk) {
    if (mapped.count(vk)) continue;
    Press(vk, true);
    input_.Refresh();
    EXPECT_TRUE(input_.States.Empty()) << "VK 0x" << std::hex << vk;
    // Released before the next key, so a failure names the key that caused it.
    Press(vk, false);
    input_.Refresh();
  }
}

TEST_F(DXInputTest, StateStaysWhileAnyOfItsKeysIsHeld) {
  Press(0x25, true);  // Left arrow
  input_.Refresh();
  Press(0x64, true);  // keypad 4
  // The arrow goes up only after the keypad key is down, with no Refresh between, so Left has a
  // key held at both readings.
  Press(0x25, false);
  input_.Refresh();
  EXPECT_EQ(Held(), std::vector<InputState>{InputState::Left});
  Press(0x64, false);
  input_.Refresh();
  EXPECT_TRUE(input_.States.Empty());
}

// Membership changes only on the edges of "some key down", so a state taken
// out by someone else stays out while its key is still held.
TEST_F(DXInputTest, OnlyEdgesChangeMembership) {
  Press(0x5A, true);  // Z
  input_.Refresh();
  // Only the set changes here; the key still counts as down, so the next Refresh sees no edge and
  // does not put the state back.
  input_.States.Exclude(InputState::Button1);
  input_.Refresh();
  EXPECT_FALSE(HasState(InputState::Button1, input_.States));
  input_.States.Include(InputState::Button3);  // Space is not held
  input_.Refresh();
  EXPECT_TRUE(HasState(InputState::Button3, input_.States));
  Press(0x5A, false);
  // This Refresh has to see the key up; without it, the release and new press would pass unnoticed
  // and Button1 would stay out.
  input_.Refresh();
  Press(0x5A, true);
  input_.Refresh();
  EXPECT_TRUE(HasState(InputState::Button1, input_.States));
}

TEST_F(DXInputTest, FocusLossReleasesEveryState) {
  for (const KeyCase& c : kKeyMap) Press(c.vk, true);
  input_.Refresh();
  // Eight, not twelve, since the paired direction keys share a state.
  EXPECT_EQ(Held().size(), 8u);
  active_ = false;
  input_.Refresh();
  EXPECT_TRUE(input_.States.Empty());
  input_.Refresh();
  EXPECT_TRUE(input_.States.Empty());
  active_ = true;  // keys still held when the window comes back
  // No key is pressed anew: coming back to the window counts as an edge for those still down.
  input_.Refresh();
  EXPECT_EQ(Held().size(), 8u);
}

TEST_F(DXInputTest, WithoutActiveOnlyAnInactiveWindowStillReads) {
  input_.ActiveOnly = false;
  active_ = false;
  Press(0x58, true);  // X
  input_.Refresh();
  EXPECT_EQ(Held(), std::vector<InputState>{InputState::Button2});
}

// Membership does not depend on when the key went down: Z held on the title
// and the loadout attacks in the first battle frame, without a new press.
TEST(DXInputFormTest, AKeyHeldWhileTheBattleBeginsCountsFromTheFirstBattleFrame) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "Z held" : "no key");
    testing::NullPlatform np;
    auto form = np.Start();
    np.p.keyboard.Set(0x2C, 0x5A, held);  // Z
    form->DXTimerTimer(0);
    form->TreButtonClick();
    form->DXTimerTimer(0);
    form->ChengeWindowMode(smLoadout, smBattle);
    ASSERT_NE(Mine, nullptr);
    // Entering the battle does not strike by itself; the attack comes with the next tick, and only
    // in the pass that holds Z.
    EXPECT_EQ(Mine->FAttackKind, 0);
    form->DXTimerTimer(0);
    EXPECT_EQ(Mine->FAttackKind != 0, held);
    form->FormClose();
  }
}

}  // namespace
}  // namespace varnel
