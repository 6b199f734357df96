/*
 * Drives the TDDIDEX input component against a scripted FakeBackend and checks what it reads,
 * which backend calls it makes and how it reports failures. A test sets up the fake machine first,
 * then loads the component, polls a device by index and looks at the state that the poll left
 * behind. Index 0 is the keyboard, 1 the mouse, and pads start at 2. The halt hook and the log
 * folder are static on TDDIDEX, so they are shared between tests and the fixture has to set and
 * clear them around each one. A component must be destroyed before the fake it was built on,
 * because its destructor still releases devices there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input/Ddidex.h"
#include "platform/dinput/FakeBackend.h"

namespace varnel {
namespace {

using dinput::DIJOYSTATE;
using dinput::FakeBackend;
using dinput::GUID_SysKeyboard;
using dinput::GUID_SysMouse;
using Call = FakeBackend::Call;

// Says that setting the cooperative level of a DirectInputDevice failed. The text names no device,
// so keyboard, mouse and pad failures give the same line and the tests can tell them apart only by
// which call was made to fail.
const std::string kCooperativeLevelText = "DirectInputDeviceの協調レベルの設定に失敗しました";

// Reads in binary so that line ends compare byte for byte. If the file cannot be opened the result
// is an empty string, so an absent log shows up as a text mismatch and not as an error here.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A pad component on a fake machine, with the halt hook catching report
// lines and the log going to a folder of the test's own.
class PadInputTest : public ::testing::Test {
 protected:
  // The process id and the test name together keep the folders of tests apart, even when several
  // test processes run at the same time.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("varnel-input-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    TDDIDEX::SetExecutableFolder(folder_.string() + "/");
    // The hook captures this fixture by pointer, so it must not outlive the test. It returns
    // normally, which means that a halt under test does not end the process.
    TDDIDEX::OnHalt = [this](const std::string& line) { halts_.push_back(line); };
  }
  // The component goes first, while its hook and folder are still in place. Clearing the static
  // hook then drops the pointer to this fixture before the fixture dies, and the folder is removed
  // last.
  void TearDown() override {
    pad_.reset();
    TDDIDEX::OnHalt = nullptr;
    TDDIDEX::SetExecutableFolder("");
    std::filesystem::remove_all(folder_);
  }

  // Creates, configures and loads a component in the order that matters: Loaded opens the devices,
  // so the debug options must be set before it to govern failures during opening. The component is
  // stored in pad_ before Loaded runs, so it can still be inspected and reset when Loaded throws.
  // The returned reference is good until the next Load or pad_.reset().
  TDDIDEX& Load(TDDIDDebugOptions options = {dioHaltOnError}, FakeBackend* fake = nullptr) {
    pad_ = std::make_unique<TDDIDEX>(fake ? *fake : fake_);
    pad_->SetDebugOption(options);
    pad_->Loaded();
    return *pad_;
  }
  // GetAxes gives entries 0 to 7 as directions of -1, 0 or 1 and the POV values from entry 8 on,
  // while DeviceState keeps the scaled axis values. Tests pick one or the other depending on which
  // stage they check.
  static TPadAxes Axes(const TDDIDEX& pad) {
    TPadAxes axes{};
    pad.GetAxes(axes);
    return axes;
  }
  // Collects the held buttons in ascending order, so expected lists must be sorted too.
  static std::vector<int> ButtonsDown(const TDDIDEX& pad) {
    std::vector<int> down;
    for (int b = 0; b < 32; ++b)
      if (pad.ButtonDown(b)) down.push_back(b);
    return down;
  }
  std::filesystem::path LogPath() const { return folder_ / "ddid.debug"; }

  // Declared before pad_, so it is destroyed after it.
  FakeBackend fake_;
  std::unique_ptr<TDDIDEX> pad_;
  std::vector<std::string> halts_;
  std::filesystem::path folder_;
};

// --- Opening devices --------------------------------------------------------

TEST_F(PadInputTest, DefaultsOpenEverythingOnLoad) {
  fake_.AddPad("Pad");
  TDDIDEX& pad = Load();
  EXPECT_EQ(pad.DeadZone(), 30);
  EXPECT_TRUE(pad.AutoInitialize());
  EXPECT_FALSE(pad.BackGround());
  EXPECT_EQ(pad.DebugOption(), TDDIDDebugOptions({dioHaltOnError}));
  EXPECT_EQ(fake_.Calls().front().arg, 0x0800u);  // the interface version asked for
  EXPECT_EQ(pad.JoystickCount(), 1);
  // Keyboard, mouse and the one pad.
  EXPECT_EQ(fake_.OpenDevices(), 3);
  EXPECT_TRUE(halts_.empty());
}

// Builds the component by hand because Load leaves no room to change a property between
// construction and Loaded, which is where the opening happens.
TEST_F(PadInputTest, AutoInitializeOffOpensNothing) {
  fake_.AddPad("Pad");
  auto pad = std::make_unique<TDDIDEX>(fake_);
  pad->SetAutoInitialize(false);
  pad->Loaded();
  EXPECT_EQ(fake_.Count(Call::DirectInput8Create), 0);
  EXPECT_FALSE(pad->PollDevice(2));
  EXPECT_FALSE(pad->PollDevice(0));
}

// Levels 6/5 in the foreground, 10/9 in the background; the pad's range
// property is set on every axis offset, and everything is acquired.
TEST_F(PadInputTest, CooperativeLevelsRangesAndAcquisition) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background" : "foreground");
    // A fresh fake for each round keeps the call log and the counts of one mode out of the other.
    FakeBackend fake;
    const auto pad = fake.AddPad("Pad");
    auto input = std::make_unique<TDDIDEX>(fake);
    input->SetBackGround(background);
    input->Loaded();
    std::vector<uint32_t> keyboardLevels, mouseLevels, padLevels, offsets;
    for (const auto& c : fake.Calls()) {
      if (c.call == Call::SetCooperativeLevel && c.device == GUID_SysKeyboard)
        keyboardLevels.push_back(c.arg);
      if (c.call == Call::SetCooperativeLevel && c.device == GUID_SysMouse) mouseLevels.push_back(c.arg);
      if (c.call == Call::SetCooperativeLevel && c.device == pad) padLevels.push_back(c.arg);
      if (c.call == Call::SetProperty && c.device == pad) offsets.push_back(c.arg);
    }
    // The levels are sums of DirectInput flags: exclusive 1, nonexclusive 2, foreground 4,
    // background 8. Keyboard and mouse are shared, so 2 + 4 = 6 or 2 + 8 = 10. The pad is
    // exclusive, so 1 + 4 = 5 or 1 + 8 = 9.
    const uint32_t shared = background ? 10 : 6, exclusive = background ? 9 : 5;
    EXPECT_EQ(keyboardLevels, std::vector<uint32_t>{shared});
    EXPECT_EQ(mouseLevels, std::vector<uint32_t>{shared});
    EXPECT_EQ(padLevels, std::vector<uint32_t>{exclusive});
    // These are byte offsets into the joystick state: eight axes of four bytes each, from 0 up to
    // 28.
    EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 4, 8, 12, 16, 20, 24, 28}));
    EXPECT_EQ(fake.Count(Call::Acquire, GUID_SysKeyboard), 1);
    EXPECT_EQ(fake.Count(Call::Acquire, GUID_SysMouse), 1);
    EXPECT_EQ(fake.Count(Call::Acquire, pad), 1);
  }
}

TEST_F(PadInputTest, ExclusiveLevelRefusedFallsBackToSharedWithoutReport) {
  const auto pad = fake_.AddPad("Pad");
  // The failure is tied to the argument 5, exclusive in the foreground. The second try with 6
  // therefore goes through, and since the pad still ends up usable, the first refusal is not
  // reported.
  fake_.Fail(Call::SetCooperativeLevel, dinput::E_FAIL, pad, -1,
             dinput::DISCL_EXCLUSIVE | dinput::DISCL_FOREGROUND);
  fake_.PadState(pad).buttons[0] = 0x80;
  TDDIDEX& input = Load();
  EXPECT_TRUE(halts_.empty());
  std::vector<uint32_t> levels;
  for (const auto& c : fake_.Calls())
    if (c.call == Call::SetCooperativeLevel && c.device == pad) levels.push_back(c.arg);
  EXPECT_EQ(levels, (std::vector<uint32_t>{5, 6}));
  EXPECT_TRUE(input.PollDevice(2));
  EXPECT_TRUE(input.ButtonDown(0));
}

TEST_F(PadInputTest, NoPadPollsFalseAndReadsNeutralEveryFrame) {
  fake_.SetKey(0x2C, true);  // Z
  fake_.SetKey(0xCB, true);  // Left arrow
  TDDIDEX& pad = Load();
  EXPECT_EQ(pad.JoystickCount(), 0);
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(pad.Poll(true, 0));  // leaves something in the state to clear
    ASSERT_FALSE(ButtonsDown(pad).empty());
    // The failed poll has to wipe the state that the keyboard poll left, button 0 and X at -32767.
    // Otherwise a game would see the last input held for as long as no pad is connected.
    EXPECT_FALSE(pad.PollDevice(2));
    EXPECT_EQ(Axes(pad), TPadAxes{});
    EXPECT_TRUE(ButtonsDown(pad).empty());
  }
  // Indexes outside the device range return false. With sixteen pad slots starting at index 2 the
  // last one is 17, so 18 is the first index past the end.
  EXPECT_FALSE(pad.PollDevice(-1));
  EXPECT_FALSE(pad.PollDevice(18));
}

TEST_F(PadInputTest, ForceFeedbackPadIsListedOnceAndFirst) {
  fake_.AddPad("Plain Pad");
  fake_.AddPad("Rumble Pad", true);
  TDDIDEX& pad = Load();
  // Pads are enumerated twice, force-feedback pads first. The rumble pad was added second but
  // takes index 0, and the second pass does not open it again.
  EXPECT_EQ(pad.JoystickNames(), (std::vector<std::string>{"Rumble Pad", "Plain Pad"}));
  EXPECT_TRUE(pad.ForceFeedback(0));
  EXPECT_FALSE(pad.ForceFeedback(1));
  // Keyboard, mouse and two pads. A fifth open device would mean that the rumble pad had been
  // opened in both passes.
  EXPECT_EQ(fake_.OpenDevices(), 4);
  EXPECT_EQ(fake_.Count(Call::EnumDevices), 2);
}

// The second pass knows the pads of the first by product name only.
TEST_F(PadInputTest, SameNamedPads) {
  struct Case {
    const char* name;
    bool firstForceFeedback, secondForceFeedback;
    int opened;
  };
  // Twins found in the same pass are both opened, since a name is compared only with pads from the
  // earlier pass. In the last case the plain pad carries the name of a force-feedback pad already
  // listed, so it is taken for that pad and left out.
  const Case cases[] = {
      {"two plain pads", false, false, 2},
      {"two force-feedback pads", true, true, 2},
      {"plain pad named like a force-feedback pad", true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeBackend fake;
    const auto first = fake.AddPad("Twin", c.firstForceFeedback);
    const auto second = fake.AddPad("Twin", c.secondForceFeedback);
    // Different buttons on the twins show which physical pad answers at which index: button 3 for
    // the first at index 2, button 4 for the second at index 3.
    fake.PadState(first).buttons[3] = 0x80;
    fake.PadState(second).buttons[4] = 0x80;
    TDDIDEX& pad = Load({dioHaltOnError}, &fake);
    EXPECT_EQ(pad.JoystickCount(), c.opened);
    EXPECT_EQ(fake.Count(Call::CreateDevice, first), 1);
    EXPECT_EQ(fake.Count(Call::CreateDevice, second), c.opened == 2 ? 1 : 0);
    ASSERT_TRUE(pad.PollDevice(2));
    EXPECT_EQ(ButtonsDown(pad), std::vector<int>{3});
    EXPECT_EQ(pad.PollDevice(3), c.opened == 2);
    if (c.opened == 2) {
      EXPECT_EQ(ButtonsDown(pad), std::vector<int>{4});
    }
    // The fake lives only for this round of the loop. The component has to be gone before it, or a
    // later reset would release devices on a destroyed object.
    pad_.reset();
  }
}

TEST_F(PadInputTest, AtMostSixteenPads) {
  for (int i = 0; i < 17; ++i) fake_.AddPad("Pad " + std::to_string(i));
  TDDIDEX& pad = Load();
  EXPECT_EQ(pad.JoystickCount(), 16);
  // The names run from Pad 0, so Pad 15 is the sixteenth and the seventeenth is dropped. The
  // sixteenth is polled at index 2 + 15 = 17.
  EXPECT_EQ(pad.JoystickNames().back(), "Pad 15");
  EXPECT_TRUE(pad.PollDevice(17));
  EXPECT_FALSE(pad.PollDevice(18));
}

TEST_F(PadInputTest, ReleasesEverythingOnReinitializeAndDestruction) {
  fake_.AddPad("Pad");
  TDDIDEX& pad = Load();
  // A second Initialize has to close what the first one opened. If it did not, six devices and two
  // interfaces would be open here.
  pad.Initialize();
  EXPECT_EQ(fake_.OpenDevices(), 3);
  EXPECT_EQ(fake_.OpenInterfaces(), 1);
  pad_.reset();
  EXPECT_EQ(fake_.OpenDevices(), 0);
  EXPECT_EQ(fake_.OpenInterfaces(), 0);
  // Each device was given up only after it had been unacquired.
  for (const auto& c : fake_.Calls()) {
    if (c.call != Call::Release) continue;
    const auto& calls = fake_.Calls();
    // The position is found by pointer arithmetic, which works only because c refers to an element
    // of the log itself. Looping by value would make the subtraction meaningless.
    const auto at = &c - calls.data();
    // Asserted before the lines below look at the preceding entry, which does not exist for index
    // 0.
    ASSERT_GT(at, 0);
    EXPECT_EQ(calls[at - 1].call, Call::Unacquire);
    EXPECT_EQ(calls[at - 1].device, c.device);
  }
}

// --- Reading ----------------------------------------------------------------

// The dead zone is a free property: the lowest integer must not overflow the
// divisor either.
TEST_F(PadInputTest, DeadZoneMapping) {
  struct Case {
    int deadZone;
    int32_t raw, mapped;
  };
  // The range outside the dead zone is stretched back over the full throw, so motion starts near
  // zero at the edge and still reaches the end stops. With 30 percent the edge is at 9830: 9831
  // gives 1, and 20000 gives (20000 - 9830) / (32767 - 9830) * 32767, which truncates to 14528. At
  // 100 percent even a full throw reads 0.
  const Case cases[] = {
      {30, -9830, 0},
      {30, 9830, 0},
      {30, -9831, -1},
      {30, 9831, 1},
      {30, 0, 0},
      {30, -32768, -32768},
      {30, 32767, 32767},
      {30, 20000, 14528},
      {0, 5, 5},
      {0, -32768, -32768},
      {100, 32767, 0},
      {100, -32768, 0},
      {50, 16383, 0},
      {50, 16384, 2},
      {50, -16385, -2},
      {INT32_MIN, 32767, 32766},
      {INT32_MIN, -32768, -32767},
  };
  const auto stick = fake_.AddPad("Pad");
  TDDIDEX& pad = Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dead zone " << c.deadZone << ", raw " << c.raw);
    pad.SetDeadZone(c.deadZone);
    fake_.PadState(stick).axes.fill(c.raw);
    ASSERT_TRUE(pad.PollDevice(2));
    for (int axis = 0; axis < 8; ++axis) EXPECT_EQ(pad.DeviceState().axes[axis], c.mapped);
    // Gives the sign of the mapped value, which is what GetAxes is expected to return: 14528
    // becomes 1, -2 becomes -1 and 0 stays 0. An axis inside the dead zone therefore has no
    // direction.
    const int32_t direction = (c.mapped > 0) - (c.mapped < 0);
    const TPadAxes axes = Axes(pad);
    for (int axis = 0; axis < 8; ++axis) EXPECT_EQ(axes[axis], direction);
  }
}

TEST_F(PadInputTest, PadStateIsCopiedWithPovAndButtons) {
  const auto stick = fake_.AddPad("Pad");
  DIJOYSTATE& state = fake_.PadState(stick);
  // DirectInput gives a POV as an angle in hundredths of a degree clockwise from up, so 9000 is
  // right, 0 is up and 27000 is left.
  state.pov = {9000, dinput::kPovCentred, 0, 27000};
  state.buttons[0] = 0x80;
  state.buttons[31] = 0xFF;
  state.buttons[7] = 0x7F;  // not down: bit 7 clear
  TDDIDEX& pad = Load();
  ASSERT_TRUE(pad.PollDevice(2));
  const TPadAxes axes = Axes(pad);
  // POV values follow the eight axes at entries 8 to 11 and are passed on whole, not reduced to a
  // direction like the axes before them.
  EXPECT_EQ(axes[8], 9000);
  // The axes are signed while the centred value is unsigned, so the entry is cast back before the
  // comparison.
  EXPECT_EQ(static_cast<uint32_t>(axes[9]), dinput::kPovCentred);
  EXPECT_EQ(axes[11], 27000);
  EXPECT_EQ(ButtonsDown(pad), (std::vector<int>{0, 31}));
  // Button numbers outside 0 to 31 read as not down.
  EXPECT_FALSE(pad.ButtonDown(-1));
  EXPECT_FALSE(pad.ButtonDown(32));
}

// Each key alone: which buttons it holds and where it pushes X and Y.
TEST_F(PadInputTest, KeyTable) {
  struct Case {
    int dik;
    std::vector<int> buttons;
    int32_t x, y;
  };
  // Several keys share a function: Z and Space both hold button 0, and the arrow keys and the
  // keypad push the same way. The keypad corners push both axes at once. Up and left are negative.
  std::vector<Case> cases = {
      {0x2C, {0}, 0, 0},         {0x39, {0}, 0, 0},          {0x2D, {1}, 0, 0},
      {0x01, {1}, 0, 0},         {0x2E, {2}, 0, 0},          {0x1E, {3}, 0, 0},
      {0x1F, {4}, 0, 0},         {0x20, {5}, 0, 0},          {0xC8, {}, 0, -32767},
      {0x48, {}, 0, -32767},     {0xD0, {}, 0, 32767},       {0x50, {}, 0, 32767},
      {0xCB, {}, -32767, 0},     {0x4B, {}, -32767, 0},      {0xCD, {}, 32767, 0},
      {0x4D, {}, 32767, 0},      {0x47, {}, -32767, -32767}, {0x49, {}, 32767, -32767},
      {0x4F, {}, -32767, 32767}, {0x51, {}, 32767, 32767},
  };
  // The scan codes of the digit row run 1 to 9 and then 0, and the buttons follow that order: key
  // 1 is 0x02 and button 6, key 0 is 0x0B and button 15.
  for (int digit = 0; digit < 10; ++digit) cases.push_back({0x02 + digit, {6 + digit}, 0, 0});  // 1..9, 0
  TDDIDEX& pad = Load();
  std::vector<bool> listed(256, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "DIK 0x" << std::hex << c.dik);
    listed[c.dik] = true;
    fake_.SetKey(c.dik, true);
    ASSERT_TRUE(pad.PollDevice(0));
    EXPECT_EQ(ButtonsDown(pad), c.buttons);
    EXPECT_EQ(pad.DeviceState().axes[0], c.x);
    EXPECT_EQ(pad.DeviceState().axes[1], c.y);
    // Released again so that the next case sees its own key alone.
    fake_.SetKey(c.dik, false);
  }
  // Goes through the scan codes not in the table, so a binding added to the component by accident,
  // or without a new table entry, fails here.
  for (int dik = 0; dik < 256; ++dik) {
    if (listed[dik]) continue;
    fake_.SetKey(dik, true);
    ASSERT_TRUE(pad.PollDevice(0));
    EXPECT_EQ(pad.DeviceState(), DIJOYSTATE{}) << "DIK 0x" << std::hex << dik;
    fake_.SetKey(dik, false);
  }
}

TEST_F(PadInputTest, OppositeKeysCancel) {
  struct Case {
    std::vector<int> diks;
    int32_t x, y;
  };
  // Pushes in opposite directions cancel on each axis separately. Keypad 7 pushes left and up, so
  // adding the Right arrow clears X and leaves Y at -32767.
  const Case cases[] = {
      {{0xCB, 0xCD}, 0, 0},       // Left + Right arrows
      {{0xC8, 0xD0}, 0, 0},       // Up + Down arrows
      {{0x4B, 0xCD}, 0, 0},       // keypad 4 + Right arrow
      {{0x47, 0x51}, 0, 0},       // keypad 7 + keypad 3
      {{0x47, 0xCD}, 0, -32767},  // keypad 7 + Right arrow
      {{0xC8, 0xCB}, -32767, -32767},
  };
  TDDIDEX& pad = Load();
  for (const Case& c : cases) {
    for (int dik : c.diks) fake_.SetKey(dik, true);
    ASSERT_TRUE(pad.PollDevice(0));
    EXPECT_EQ(pad.DeviceState().axes[0], c.x);
    EXPECT_EQ(pad.DeviceState().axes[1], c.y);
    for (int dik : c.diks) fake_.SetKey(dik, false);
  }
}

TEST_F(PadInputTest, MergeOrsKeyboardIntoPadReading) {
  const auto stick = fake_.AddPad("Pad");
  fake_.PadState(stick).buttons[5] = 0x80;
  fake_.PadState(stick).axes[1] = 20000;
  fake_.SetKey(0x2C, true);  // Z
  TDDIDEX& pad = Load();
  // Leaves button 5 and a Y of 14528 in the state, which the merging poll below has to keep.
  ASSERT_TRUE(pad.PollDevice(2));
  ASSERT_TRUE(pad.Poll(true, 0));
  EXPECT_EQ(ButtonsDown(pad), (std::vector<int>{0, 5}));
  EXPECT_EQ(pad.DeviceState().axes[1], 14528);  // the keyboard's Y of 0 ORs in nothing
  // Without merging the poll starts from an empty state, so the pad's button 5 and its Y are gone
  // and only the keyboard's reading is left.
  ASSERT_TRUE(pad.Poll(false, 0));
  EXPECT_EQ(ButtonsDown(pad), std::vector<int>{0});
  EXPECT_EQ(pad.DeviceState().axes[1], 0);
}

TEST_F(PadInputTest, MouseReplacesAxesAndOrsButtons) {
  fake_.Mouse() = dinput::MouseState{5, -3, 120, {0, 0x80, 0, 0, 0, 0, 0, 0x80}};
  fake_.SetKey(0x2C, true);  // Z: button 0
  fake_.SetKey(0xCB, true);  // Left arrow: X = -32767
  TDDIDEX& pad = Load();
  ASSERT_TRUE(pad.PollDevice(0));
  // Merging a mouse differs from merging a keyboard: its axes overwrite. ORing 5 into the X of
  // -32767 would give -32763. The movement also skips the dead zone, since 5 would otherwise be
  // mapped to 0.
  ASSERT_TRUE(pad.Poll(true, 1));
  EXPECT_EQ(pad.DeviceState().axes[0], 5);
  EXPECT_EQ(pad.DeviceState().axes[1], -3);
  EXPECT_EQ(pad.DeviceState().axes[2], 120);
  EXPECT_EQ(ButtonsDown(pad), (std::vector<int>{0, 1, 7}));
}

// A foreground device cannot be read while the window is inactive; once it
// is active again, the failed read acquires the device for the next one.
TEST_F(PadInputTest, FocusLossReadsNothingUntilReacquired) {
  const auto stick = fake_.AddPad("Pad");
  fake_.PadState(stick).buttons[0] = 0x80;
  fake_.SetKey(0x2D, true);  // X
  TDDIDEX& pad = Load();
  ASSERT_TRUE(pad.PollDevice(2));
  fake_.SetWindowActive(false);
  for (int frame = 0; frame < 2; ++frame) {
    // The state is cleared on a failed read, so a button held when the window lost focus does not
    // stay down.
    EXPECT_FALSE(pad.PollDevice(2));
    EXPECT_TRUE(ButtonsDown(pad).empty());
    EXPECT_FALSE(pad.PollDevice(0));
  }
  fake_.SetWindowActive(true);
  // The pad loses one frame after focus returns, because the read that acquires it still returns
  // false. The keyboard below retries within the same poll and loses none.
  EXPECT_FALSE(pad.PollDevice(2));  // this read acquires again
  EXPECT_TRUE(pad.PollDevice(2));
  EXPECT_TRUE(pad.ButtonDown(0));
  EXPECT_TRUE(pad.PollDevice(0));  // the keyboard reads again within the same poll
  EXPECT_TRUE(pad.ButtonDown(1));
  // Losing focus is an ordinary event, so the failed reads must not reach the halt hook even
  // though dioHaltOnError is set.
  EXPECT_TRUE(halts_.empty());
}

// --- Pads coming and going -----------------------------------------------

TEST_F(PadInputTest, PadPluggedInLateWorksAfterDeviceChange) {
  TDDIDEX& pad = Load();
  EXPECT_FALSE(pad.PollDevice(2));
  const auto stick = fake_.AddPad("Late Pad");
  fake_.PadState(stick).axes[0] = -32768;
  // Polling a missing pad does not start a new search, so a game without a pad does not enumerate
  // devices every frame.
  EXPECT_FALSE(pad.PollDevice(2));  // not looked for without a notice
  pad.NotifyDeviceChange();
  ASSERT_TRUE(pad.PollDevice(2));
  EXPECT_EQ(Axes(pad)[0], -1);
  EXPECT_EQ(pad.JoystickNames(), std::vector<std::string>{"Late Pad"});
  // Still one keyboard, one mouse and one pad, so the search for new pads leaves no second copy of
  // a device open.
  EXPECT_EQ(fake_.OpenDevices(), 3);
}

TEST_F(PadInputTest, PulledPadReadsNeutralWithoutReport) {
  const auto stick = fake_.AddPad("Pad");
  fake_.PadState(stick).buttons[1] = 0x80;
  fake_.PadState(stick).axes[0] = 32767;
  // Both reporting options are on, so a report would show up either in halts_ or as a log file.
  TDDIDEX& pad = Load({dioHaltOnError, dioDebugMessage});
  ASSERT_TRUE(pad.PollDevice(2));
  fake_.DetachPad(stick);
  EXPECT_FALSE(pad.PollDevice(2));  // before the notice: the read fails
  EXPECT_EQ(Axes(pad), TPadAxes{});
  pad.NotifyDeviceChange();
  EXPECT_FALSE(pad.PollDevice(2));
  EXPECT_EQ(pad.JoystickCount(), 0);
  EXPECT_EQ(Axes(pad), TPadAxes{});
  EXPECT_FALSE(pad.ButtonDown(1));
  EXPECT_TRUE(halts_.empty());
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

// --- Reporting failures -----------------------------------------------------

TEST_F(PadInputTest, EveryReportedFailureHaltsWithItsLine) {
  // Describes one backend call to fail and the exact line expected for it. An empty device or arg
  // leaves the failure open to any value of that field.
  struct Case {
    Call call;
    std::optional<dinput::Guid> device;
    std::optional<uint32_t> arg;
    std::string line;
  };
  // The table is built before any fake exists, so the GUID of the pad is worked out in advance. It
  // matches only while a single pad is added to each fake.
  const dinput::Guid stick = dinput::GameControllerGuid(1);  // the first pad the fake adds
  const Case cases[] = {
      {Call::DirectInput8Create, {}, {}, "DirectInputの作成に失敗しました(Error Code(80004005))"},
      {Call::CreateDevice,
       GUID_SysKeyboard,
       {},
       "DirectInputDevice(キーボード)の作成に失敗しました(Error Code(80004005))"},
      {Call::SetDataFormat,
       GUID_SysKeyboard,
       {},
       "DirectInputDeviceのデータフォーマット(キーボード)の指定に失敗しました(Error Code(80004005))"},
      {Call::SetCooperativeLevel, GUID_SysKeyboard, {}, kCooperativeLevelText + "(Error Code(80004005))"},
      {Call::CreateDevice,
       GUID_SysMouse,
       {},
       "DirectInputDevice(マウス)の作成に失敗しました(Error Code(80004005))"},
      {Call::SetDataFormat,
       GUID_SysMouse,
       {},
       "DirectInputDeviceのデータフォーマット(マウス)の指定に失敗しました(Error Code(80004005))"},
      {Call::SetCooperativeLevel, GUID_SysMouse, {}, kCooperativeLevelText + "(Error Code(80004005))"},
      {Call::SetDataFormat,
       stick,
       {},
       "DirectInputDeviceのデータフォーマット(ジョイスティック)の指定に失敗しました(Error Code(80004005))"},
      {Call::SetCooperativeLevel, stick, {}, kCooperativeLevelText + "(Error Code(80004005))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FakeBackend fake;
    fake.AddPad("Pad");
    fake.Fail(c.call, dinput::E_FAIL, c.device, -1, c.arg);
    // halts_ belongs to the fixture and would otherwise carry the line of the previous case into
    // this one.
    halts_.clear();
    Load({dioHaltOnError}, &fake);
    EXPECT_EQ(halts_, std::vector<std::string>{c.line});
    // The program ends at once: the failed call is the last one made.
    EXPECT_EQ(fake.Calls().back().call, c.call);
    EXPECT_EQ(fake.Calls().back().result, dinput::E_FAIL);
    pad_.reset();
    // A start-up that was cut short must still give back the devices opened before the failing
    // step.
    EXPECT_EQ(fake.OpenDevices(), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

TEST_F(PadInputTest, ReportLineWritesTheCodeInUpperHexWithoutLeadingZeros) {
  // The codes 1 and ABCDEF lack the top bit that marks a failed HRESULT and are reported all the
  // same; a code of 0 is not.
  const std::pair<uint32_t, std::string> cases[] = {
      {dinput::DIERR_INPUTLOST, "t(Error Code(8007001E))"},
      {dinput::DIERR_DEVICENOTREG, "t(Error Code(80040154))"},
      {0x1, "t(Error Code(1))"},
      {0xabcdef, "t(Error Code(ABCDEF))"},
  };
  // CheckResult is static and called without an instance; loading first makes sure that a
  // component with dioHaltOnError is alive.
  Load();
  for (const auto& [code, line] : cases) {
    halts_.clear();
    EXPECT_EQ(TDDIDEX::CheckResult(code, "t"), code);
    EXPECT_EQ(halts_, std::vector<std::string>{line});
  }
  halts_.clear();
  EXPECT_EQ(TDDIDEX::CheckResult(0, "t"), 0u);
  EXPECT_TRUE(halts_.empty());
}

TEST_F(PadInputTest, EmptyDebugOptionIgnoresFailingMouse) {
  const auto stick = fake_.AddPad("Pad");
  fake_.PadState(stick).buttons[2] = 0x80;
  fake_.Fail(Call::CreateDevice, dinput::E_FAIL, GUID_SysMouse);
  TDDIDEX& pad = Load({});
  EXPECT_TRUE(halts_.empty());
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
  // With no mouse device created there is nothing to set up, so its later steps are skipped while
  // the pad is still opened.
  EXPECT_EQ(fake_.Count(Call::SetDataFormat, GUID_SysMouse), 0);
  EXPECT_EQ(fake_.Count(Call::SetCooperativeLevel, GUID_SysMouse), 0);
  EXPECT_EQ(pad.JoystickCount(), 1);
  for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(pad.PollDevice(1));
  // The missing mouse keeps its index, so the first pad stays at 2 and does not move up.
  EXPECT_TRUE(pad.PollDevice(2));
  EXPECT_TRUE(pad.ButtonDown(2));
  EXPECT_TRUE(pad.PollDevice(0));
}

TEST_F(PadInputTest, EmptyDebugOptionGoesOnAfterEveryFailedStep) {
  fake_.AddPad("Pad");
  // No device is named, so the format is refused for keyboard, mouse and pad alike.
  fake_.Fail(Call::SetDataFormat, dinput::E_FAIL);
  TDDIDEX& pad = Load({});
  // Set up as far as it goes: levels still set, the pad still listed.
  EXPECT_EQ(fake_.Count(Call::SetCooperativeLevel, GUID_SysKeyboard), 1);
  EXPECT_EQ(fake_.Count(Call::SetCooperativeLevel, GUID_SysMouse), 1);
  EXPECT_EQ(pad.JoystickCount(), 1);
  EXPECT_FALSE(pad.PollDevice(0));  // a device without a format cannot be read
  EXPECT_FALSE(pad.PollDevice(2));
}

TEST_F(PadInputTest, LogReplacedByFirstLineOfARunThenAppended) {
  { std::ofstream(LogPath()) << "stale line from an earlier run\n"; }
  fake_.Fail(Call::SetDataFormat, dinput::E_FAIL, GUID_SysKeyboard);
  fake_.Fail(Call::SetDataFormat, dinput::DIERR_INVALIDPARAM, GUID_SysMouse);
  const std::string first =
      "debug#00001 ... DirectInputDeviceのデータフォーマット(キーボード)の指定に失敗しました(Error "
      "Code(80004005))\n"
      "debug#00002 ... DirectInputDeviceのデータフォーマット(マウス)の指定に失敗しました(Error "
      "Code(80070057))\n";
  TDDIDEX& pad = Load({dioDebugMessage});
  EXPECT_EQ(ReadFile(LogPath()), first);
  // Initializing again within the same run goes on counting at 3 and appends. The file is replaced
  // once per run, not once per Initialize.
  pad.Initialize();
  EXPECT_EQ(ReadFile(LogPath()),
            first +
                "debug#00003 ... DirectInputDeviceのデータフォーマット(キーボード)の指定に失敗しました(Error "
                "Code(80004005))\n"
                "debug#00004 ... DirectInputDeviceのデータフォーマット(マウス)の指定に失敗しました(Error "
                "Code(80070057))\n");
  // Setting the folder is what marks a new run: the counter returns to 1 and the next line
  // replaces the file. The path has no trailing slash this time, and the log still ends up in the
  // same place.
  TDDIDEX::SetExecutableFolder(folder_.string());  // a new run starts a new log
  pad.Initialize();
  EXPECT_EQ(ReadFile(LogPath()), first);
  EXPECT_TRUE(halts_.empty());
}

TEST_F(PadInputTest, LogLineComesBeforeTheHalt) {
  fake_.Fail(Call::CreateDevice, dinput::DIERR_DEVICENOTREG, GUID_SysMouse);
  Load({dioHaltOnError, dioDebugMessage});
  // The log gets the numbered line, while the hook is called once for the same failure.
  EXPECT_EQ(ReadFile(LogPath()),
            "debug#00001 ... DirectInputDevice(マウス)の作成に失敗しました(Error Code(80040154))\n");
  EXPECT_EQ(halts_.size(), 1u);
}

TEST_F(PadInputTest, UnwritableLogRaisesAnInputOutputError) {
  // The subfolder is never created, so the log cannot be opened there. The trailing empty
  // component gives the path its closing separator.
  TDDIDEX::SetExecutableFolder((folder_ / "missing" / "").string());
  fake_.Fail(Call::CreateDevice, dinput::E_FAIL, GUID_SysMouse);
  EXPECT_THROW(Load({dioDebugMessage}), std::ios_base::failure);
}

TEST_F(PadInputTest, ExceptOnErrorRaisesInsteadOfHalting) {
  // The second set shows that raising wins over halting when both are asked for: the exception
  // arrives and halts_ stays empty.
  for (TDDIDDebugOptions options :
       {TDDIDDebugOptions{dioExceptOnError}, TDDIDDebugOptions{dioHaltOnError, dioExceptOnError}}) {
    FakeBackend fake;
    fake.Fail(Call::SetCooperativeLevel, dinput::DIERR_INVALIDPARAM, GUID_SysKeyboard);
    try {
      Load(options, &fake);
      ADD_FAILURE() << "no EDDID";
    } catch (const EDDID& e) {
      // The exception carries the same text as a halt line, without the debug number that the log
      // puts in front.
      EXPECT_EQ(std::string(e.what()), kCooperativeLevelText + "(Error Code(80070057))");
    }
    EXPECT_TRUE(halts_.empty());
    pad_.reset();
  }
}

// A report raised while the pads are listed reaches the caller, and the pad
// it was opening is still given back.
TEST_F(PadInputTest, RaiseDuringEnumerationReachesCallerAndLeaksNothing) {
  // Both pads have force feedback, so they turn up in the first pass, the good one before the bad
  // one. That is why one pad is already listed when the report is raised.
  fake_.AddPad("Good Pad", true);
  const auto bad = fake_.AddPad("Bad Pad", true);
  fake_.Fail(Call::SetDataFormat, dinput::E_FAIL, bad);
  EXPECT_THROW(Load({dioExceptOnError, dioDebugMessage}), EDDID);
  // pad_ can be used after the throw because Load stored the component before calling Loaded.
  EXPECT_EQ(pad_->JoystickCount(), 1);
  EXPECT_EQ(fake_.Count(Call::EnumDevices), 1);  // the second pass never ran
  // The line is already in the log when the exception arrives, so the log is written before the
  // raise.
  EXPECT_NE(ReadFile(LogPath()).find("(ジョイスティック)"), std::string::npos);
  pad_.reset();
  EXPECT_EQ(fake_.OpenDevices(), 0);
  EXPECT_EQ(fake_.OpenInterfaces(), 0);
}

// Without a hook, a halt prints the line and the component stops at the
// failed step; the program goes on (ending it is the application's call).
TEST(PadInput, HaltWithoutHookSaysSoAndLeavesTheProgramRunning) {
  // This test has no fixture, so it clears the static hook itself and does not depend on the tests
  // that ran before it.
  TDDIDEX::OnHalt = nullptr;
  FakeBackend fake;
  fake.Fail(Call::DirectInput8Create, dinput::E_FAIL);
  testing::internal::CaptureStderr();
  {
    // The inner block destroys the component before the captured output is collected, so whatever
    // it prints while closing is included.
    TDDIDEX pad(fake);
    pad.Loaded();
    EXPECT_EQ(pad.JoystickCount(), 0);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("DirectInputの作成に失敗しました(Error Code(80004005))"), std::string::npos) << said;
  // The component stopped at the failed creation and did not go on to look for pads, although
  // nothing ended the program.
  EXPECT_EQ(fake.Count(Call::EnumDevices), 0);
}

}  // namespace
}  // namespace varnel
