/*
 * Checks the pad component and the device layer beneath it against SDL, with virtual joysticks and
 * a keyboard table filled by hand in place of hardware. The fixture starts SDL's joysticks, builds
 * a backend over the shared key table and the window-active flag, and tears them down in reverse.
 * A pad test attaches a joystick, loads the component, sets values through its own handle, then
 * polls, because the component's readings are taken from the latest poll. The tests at the end go
 * through SDL's scan codes to check the key translation, alone and through both readers of the
 * keyboard.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "input/Ddidex.h"
#include "input/TDXInput.h"
#include "platform/KeyboardState.h"
#include "platform/sdl/SdlDirectInput.h"
#include "platform/sdl/SdlKeyCodes.h"

namespace varnel {
namespace {

// The pad component on the SDL backend, with a virtual pad made the way the
// replay's pad injector makes one: 2 axes, 32 buttons, 1 hat, opened once by
// its owner to set values.
class SdlPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    TDDIDEX::OnHalt = [this](const std::string& line) { halts_.push_back(line); };
    // The backend follows keys_ and active_ as they change, so a test can press a key or take the
    // focus away after this call and see it at the next poll.
    backend_ = dinput::CreateSdlBackend(keys_, active_);
  }
  // The order matters: the component goes before the backend it was built on, and the joysticks
  // are detached and closed while SDL's joystick subsystem still runs. OnHalt is static and its
  // handler captures this fixture, so it is cleared before the fixture dies.
  void TearDown() override {
    pad_.reset();
    while (!owners_.empty()) Detach();
    backend_.reset();
    TDDIDEX::OnHalt = nullptr;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  void Attach() {
    // Two axes, 32 buttons and one hat. A failed ASSERT here leaves only Attach, not the calling
    // test, and owners_ then gains no entry.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 32, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* owner = SDL_JoystickOpen(index);
    ASSERT_NE(owner, nullptr) << SDL_GetError();
    owners_.push_back(owner);
  }
  // Takes away the pad attached last.
  void Detach() {
    SDL_Joystick* owner = owners_.back();
    owners_.pop_back();
    // SDL detaches by device index, which shifts as pads come and go, while the instance id stays
    // with the pad. The id is therefore read from the open handle and looked up among the present
    // indices before the handle is closed.
    const SDL_JoystickID id = SDL_JoystickInstanceID(owner);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    SDL_JoystickClose(owner);
  }
  // Replaces any earlier component, so a reference from a previous call is dead after this one.
  TDDIDEX& Load() {
    pad_ = std::make_unique<TDDIDEX>(*backend_);
    pad_->Loaded();
    return *pad_;
  }
  TPadAxes Axes() const {
    TPadAxes axes{};
    pad_->GetAxes(axes);
    return axes;
  }

  // Declared before backend_ and pad_, so that these two, which depend on them, are destroyed
  // first even without TearDown.
  platform::KeyboardState keys_;
  bool active_ = true;
  std::unique_ptr<dinput::Backend> backend_;
  std::vector<SDL_Joystick*> owners_;
  std::unique_ptr<TDDIDEX> pad_;
  std::vector<std::string> halts_;
};

TEST_F(SdlPadTest, VirtualPadReachesTheComponent) {
  Attach();
  TDDIDEX& pad = Load();
  ASSERT_EQ(pad.JoystickCount(), 1);
  EXPECT_FALSE(pad.JoystickNames()[0].empty());
  EXPECT_FALSE(pad.ForceFeedback(0));
  SDL_JoystickSetVirtualAxis(owners_[0], 0, -20000);
  SDL_JoystickSetVirtualAxis(owners_[0], 1, 32767);
  SDL_JoystickSetVirtualButton(owners_[0], 1, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(owners_[0], 31, SDL_PRESSED);
  ASSERT_TRUE(pad.PollDevice(2));
  // GetAxes gives only the direction, so -20000 becomes -1 and 32767 becomes 1, while DeviceState
  // keeps the full value.
  const TPadAxes axes = Axes();
  EXPECT_EQ(axes[0], -1);
  EXPECT_EQ(axes[1], 1);
  for (int axis = 2; axis < 8; ++axis) EXPECT_EQ(axes[axis], 0);
  EXPECT_EQ(pad.DeviceState().axes[1], 32767);
  EXPECT_TRUE(pad.ButtonDown(1));
  EXPECT_TRUE(pad.ButtonDown(31));
  EXPECT_FALSE(pad.ButtonDown(0));
  // 30 percent of 32767 is 9830.1, so this value lies just under that share of the full
  // deflection.
  SDL_JoystickSetVirtualAxis(owners_[0], 0, 9830);  // inside the dead zone
  SDL_JoystickSetVirtualButton(owners_[0], 1, SDL_RELEASED);
  ASSERT_TRUE(pad.PollDevice(2));
  EXPECT_EQ(Axes()[0], 0);
  EXPECT_FALSE(pad.ButtonDown(1));
  EXPECT_TRUE(halts_.empty());
}

TEST_F(SdlPadTest, HatsBecomePointOfViewValues) {
  // Point-of-view values are hundredths of a degree clockwise from up: right and down together are
  // 135 degrees, so 13500. A centred hat is all ones, since 0 already means up.
  const std::pair<uint8_t, uint32_t> cases[] = {
      {SDL_HAT_CENTERED, 0xFFFFFFFF}, {SDL_HAT_UP, 0},       {SDL_HAT_RIGHTUP, 4500},   {SDL_HAT_RIGHT, 9000},
      {SDL_HAT_RIGHTDOWN, 13500},     {SDL_HAT_DOWN, 18000}, {SDL_HAT_LEFTDOWN, 22500}, {SDL_HAT_LEFT, 27000},
      {SDL_HAT_LEFTUP, 31500},
  };
  Attach();
  TDDIDEX& pad = Load();
  for (const auto& [hat, pov] : cases) {
    SDL_JoystickSetVirtualHat(owners_[0], 0, hat);
    ASSERT_TRUE(pad.PollDevice(2));
    EXPECT_EQ(pad.DeviceState().pov[0], pov) << "hat " << int(hat);
    // The virtual pad has one hat, so the other three slots must read centred rather than 0, which
    // would mean up.
    for (int missing = 1; missing < 4; ++missing) EXPECT_EQ(pad.DeviceState().pov[missing], 0xFFFFFFFFu);
  }
}

TEST_F(SdlPadTest, InactiveWindowReadsNeutral) {
  Attach();
  TDDIDEX& pad = Load();
  SDL_JoystickSetVirtualButton(owners_[0], 0, SDL_PRESSED);
  ASSERT_TRUE(pad.PollDevice(2));
  active_ = false;
  // The failed poll must also clear the state: the button is still pressed on the joystick, yet
  // reads as up.
  EXPECT_FALSE(pad.PollDevice(2));
  EXPECT_FALSE(pad.ButtonDown(0));
  active_ = true;
  // The first poll after the focus returns still fails and only the next one delivers data, so a
  // caller loses one reading.
  EXPECT_FALSE(pad.PollDevice(2));  // acquires again
  EXPECT_TRUE(pad.PollDevice(2));
  EXPECT_TRUE(pad.ButtonDown(0));
}

TEST_F(SdlPadTest, PadsComingAndGoingWithDeviceChange) {
  TDDIDEX& pad = Load();
  EXPECT_EQ(pad.JoystickCount(), 0);
  EXPECT_FALSE(pad.PollDevice(2));
  Attach();
  // The component was loaded with no pad present and is told of the new one here, before the first
  // poll that must succeed.
  pad.NotifyDeviceChange();
  SDL_JoystickSetVirtualButton(owners_[0], 0, SDL_PRESSED);
  ASSERT_TRUE(pad.PollDevice(2));
  EXPECT_TRUE(pad.ButtonDown(0));
  Detach();
  // A pulled pad fails the poll and releases its held button even before the device change is
  // announced.
  EXPECT_FALSE(pad.PollDevice(2));
  EXPECT_FALSE(pad.ButtonDown(0));
  pad.NotifyDeviceChange();
  EXPECT_FALSE(pad.PollDevice(2));
  EXPECT_EQ(pad.JoystickCount(), 0);
  EXPECT_TRUE(halts_.empty());
}

// Closing the component's pad leaves the injector's handle working.
TEST_F(SdlPadTest, ReleasingThePadLeavesItsOwnerOpen) {
  Attach();
  Load();
  pad_.reset();
  // SDL counts the opens of a joystick, so the component's close gives up only its own share and
  // the owner's handle stays attached and usable.
  EXPECT_EQ(SDL_JoystickGetAttached(owners_[0]), SDL_TRUE);
  EXPECT_EQ(SDL_JoystickSetVirtualAxis(owners_[0], 0, 100), 0);
  TDDIDEX& again = Load();
  ASSERT_TRUE(again.PollDevice(2));
  EXPECT_EQ(again.DeviceState().axes[0], 0);  // 100 lies in the dead zone
}

TEST_F(SdlPadTest, KeyboardDeviceReadsTheGameKeyTable) {
  TDDIDEX& pad = Load();
  // Keypad 7 is the up-left diagonal, so a single key drives both axes to their negative end.
  const sdlkeys::KeyCodes kp7 = sdlkeys::Translate(SDL_SCANCODE_KP_7);
  keys_.Set(kp7.dik, kp7.vk, true);
  ASSERT_TRUE(pad.PollDevice(0));
  EXPECT_EQ(pad.DeviceState().axes[0], -32767);
  EXPECT_EQ(pad.DeviceState().axes[1], -32767);
  active_ = false;
  EXPECT_FALSE(pad.PollDevice(0));
  active_ = true;
  // Unlike the pad, the keyboard reads again at the first poll after the focus returns.
  EXPECT_TRUE(pad.PollDevice(0));
}

// The device layer's own answers on the SDL keyboard: the read after focus
// loss says the input was lost, later ones that the device is not acquired.
TEST_F(SdlPadTest, ForegroundKeyboardLosesAcquisition) {
  std::unique_ptr<dinput::DirectInput8> di;
  ASSERT_EQ(backend_->DirectInput8Create(0x0800, di), dinput::DI_OK);
  std::unique_ptr<dinput::DirectInput8> old;
  EXPECT_EQ(backend_->DirectInput8Create(0x0700, old), dinput::DIERR_OLDDIRECTINPUTVERSION);
  std::unique_ptr<dinput::Device> keyboard;
  ASSERT_EQ(di->CreateDevice(dinput::GUID_SysKeyboard, keyboard), dinput::DI_OK);
  dinput::KeyboardBuffer buffer{};
  EXPECT_EQ(keyboard->Acquire(), dinput::DIERR_INVALIDPARAM);  // no format yet
  ASSERT_EQ(keyboard->SetDataFormat(dinput::DataFormat::Keyboard), dinput::DI_OK);
  ASSERT_EQ(keyboard->SetCooperativeLevel(dinput::DISCL_NONEXCLUSIVE | dinput::DISCL_FOREGROUND),
            dinput::DI_OK);
  // Format and cooperative level are set, but reading still needs a successful Acquire first.
  EXPECT_EQ(keyboard->GetDeviceState(sizeof buffer, buffer.data()), dinput::DIERR_NOTACQUIRED);
  ASSERT_EQ(keyboard->Acquire(), dinput::DI_OK);
  // 0x39 is the space bar's DirectInput scan code and 0x20 its virtual key. A held key shows as
  // the high bit, 0x80, at its scan code in the buffer.
  keys_.Set(0x39, 0x20, true);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof buffer, buffer.data()), dinput::DI_OK);
  EXPECT_EQ(buffer[0x39], 0x80);
  // The device is acquired here, so it is the size of 20 that is refused.
  EXPECT_EQ(keyboard->GetDeviceState(20, buffer.data()), dinput::DIERR_INVALIDPARAM);
  active_ = false;
  EXPECT_EQ(keyboard->GetDeviceState(sizeof buffer, buffer.data()), dinput::DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof buffer, buffer.data()), dinput::DIERR_NOTACQUIRED);
  // A foreground device cannot be acquired while the window is inactive.
  EXPECT_EQ(keyboard->Acquire(), dinput::DIERR_OTHERAPPHASPRIO);
  std::unique_ptr<dinput::Device> ghost;
  EXPECT_EQ(di->CreateDevice(dinput::GameControllerGuid(123456), ghost), dinput::DIERR_DEVICENOTREG);
  EXPECT_EQ(keyboard->Release(), dinput::DI_OK);
  EXPECT_EQ(di->Release(), dinput::DI_OK);
}

// --- Key codes ---------------------------------------------------------------

// Which SDL keys move the pad component's keyboard reading, and which reach
// player 1's states: exactly the keys of the two key maps.
TEST(SdlKeyCodesTest, TheGameKeysComeThroughTheTable) {
  const std::set<int> padKeys = {
      SDL_SCANCODE_Z,    SDL_SCANCODE_X,     SDL_SCANCODE_C,      SDL_SCANCODE_A,    SDL_SCANCODE_S,
      SDL_SCANCODE_D,    SDL_SCANCODE_1,     SDL_SCANCODE_2,      SDL_SCANCODE_3,    SDL_SCANCODE_4,
      SDL_SCANCODE_5,    SDL_SCANCODE_6,     SDL_SCANCODE_7,      SDL_SCANCODE_8,    SDL_SCANCODE_9,
      SDL_SCANCODE_0,    SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UP,   SDL_SCANCODE_DOWN,
      SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_8,   SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_4,
      SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7,  SDL_SCANCODE_KP_9,   SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_3,
  };
  // A subset of padKeys: the digits, the letters C, A, S and D and the keypad diagonals move the
  // pad reading only.
  const std::set<int> stateKeys = {
      SDL_SCANCODE_UP,   SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,  SDL_SCANCODE_RIGHT,
      SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_4,  SDL_SCANCODE_KP_6,
      SDL_SCANCODE_Z,    SDL_SCANCODE_X,    SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE,
  };
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  platform::KeyboardState keys;
  bool active = true;
  auto backend = dinput::CreateSdlBackend(keys, active);
  std::set<int> movesPad, reachesStates;
  {
    // This scope ends the component and the input reader before the backend and SDL go.
    TDDIDEX pad(*backend);
    pad.Loaded();
    TDXInput input(keys, active);
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
      const sdlkeys::KeyCodes codes = sdlkeys::Translate(sc);
      keys.Set(codes.dik, codes.vk, true);
      ASSERT_TRUE(pad.PollDevice(0));
      input.Refresh();
      // With no game key held the reading must equal a default DIJOYSTATE, or every scan code
      // would land in movesPad.
      if (!(pad.DeviceState() == dinput::DIJOYSTATE{})) movesPad.insert(sc);
      if (!input.States.Empty()) reachesStates.insert(sc);
      // Releasing and refreshing after each key lets the next one be judged alone.
      keys.ReleaseAll();
      input.Refresh();
    }
  }
  EXPECT_EQ(movesPad, padKeys);
  EXPECT_EQ(reachesStates, stateKeys);
  backend.reset();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// No two keys share a scan code, except the two names SDL has for the key
// left of Return.
TEST(SdlKeyCodesTest, ScanCodesAreDistinct) {
  std::map<int, int> byDik;
  int known = 0;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    const sdlkeys::KeyCodes codes = sdlkeys::Translate(sc);
    if (codes.dik == 0 && codes.vk == 0) continue;
    ++known;
    // Keys without a scan code, and the exempt second name, still count as known but stay out of
    // the duplicate check.
    if (codes.dik == 0 || sc == SDL_SCANCODE_NONUSHASH) continue;
    // emplace keeps the first entry, so on a clash the message can name both keys.
    const auto [at, fresh] = byDik.emplace(codes.dik, sc);
    EXPECT_TRUE(fresh) << SDL_GetScancodeName(static_cast<SDL_Scancode>(sc)) << " and "
                       << SDL_GetScancodeName(static_cast<SDL_Scancode>(at->second));
  }
  EXPECT_GE(known, 104);  // at least a full PC keyboard
  EXPECT_EQ(sdlkeys::Translate(SDL_SCANCODE_NONUSHASH).dik, sdlkeys::Translate(SDL_SCANCODE_BACKSLASH).dik);
}

TEST(SdlKeyCodesTest, UnknownKeysTranslateToNothing) {
  // Covers both sides of the valid range, including the first value past its end, as well as keys
  // inside it that have no translation.
  for (int sc : {-1, static_cast<int>(SDL_SCANCODE_UNKNOWN), static_cast<int>(SDL_SCANCODE_AC_BOOKMARKS),
                 static_cast<int>(SDL_NUM_SCANCODES), 100000}) {
    const sdlkeys::KeyCodes codes = sdlkeys::Translate(sc);
    EXPECT_EQ(codes.dik, 0) << sc;
    EXPECT_EQ(codes.vk, 0) << sc;
  }
}

}  // namespace
}  // namespace varnel
