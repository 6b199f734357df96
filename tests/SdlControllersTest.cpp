// Game pads by name on SDL: a pad SDL maps (read on the common layout), a
// pad it does not (read raw), coming and going, and the player's mappings
// file. Virtual joysticks stand in for real pads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "input/ControllerSource.h"
#include "input/PadControlNames.h"
#include "platform/sdl/SdlControllers.h"
#include "support/RunGame.h"

namespace varnel {
namespace {

using platform::PadControl;
using Kind = PadControl::Kind;

class SdlControllersTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError(); }
  void TearDown() override {
    for (SDL_Joystick* j : owners_) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(j);
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
      SDL_JoystickClose(j);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  SDL_Joystick* Attach(SDL_JoystickType type) {
    const int index = SDL_JoystickAttachVirtual(type, 2, 8, 1);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    owners_.push_back(j);
    return j;
  }
  static void Update() { SDL_JoystickUpdate(); }
  std::vector<SDL_Joystick*> owners_;
};

TEST_F(SdlControllersTest, MappedAndRawPadsAreReadByTheirOwnControls) {
  sdl::SdlControllers pads("");
  SDL_Joystick* mapped = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  SDL_Joystick* raw = Attach(SDL_JOYSTICK_TYPE_UNKNOWN);
  pads.Refresh();
  ASSERT_EQ(pads.Count(), 2);
  EXPECT_EQ(pads.Name(0), "Virtual Controller");
  EXPECT_TRUE(pads.Mapped(0));
  EXPECT_FALSE(pads.Mapped(1));

  SDL_JoystickSetVirtualButton(mapped, 6, 1);  // start on the virtual layout
  SDL_JoystickSetVirtualAxis(mapped, 0, -20000);
  SDL_JoystickSetVirtualButton(raw, 3, 1);
  SDL_JoystickSetVirtualAxis(raw, 1, 32767);
  SDL_JoystickSetVirtualHat(raw, 0, SDL_HAT_LEFT);
  Update();
  EXPECT_TRUE(pads.Held(0, *PadControlFromName("start")));
  EXPECT_TRUE(pads.Held(0, *PadControlFromName("leftx-")));
  EXPECT_FALSE(pads.Held(0, *PadControlFromName("leftx+")));
  EXPECT_FALSE(pads.Held(0, *PadControlFromName("a")));
  // Raw names read the joystick under a mapping too (a button the mapping
  // leaves out stays usable).
  EXPECT_TRUE(pads.Held(0, *PadControlFromName("button6")));
  EXPECT_TRUE(pads.Held(1, *PadControlFromName("button3")));
  EXPECT_TRUE(pads.Held(1, *PadControlFromName("axis1+")));
  EXPECT_TRUE(pads.Held(1, *PadControlFromName("hat0left")));
  EXPECT_FALSE(pads.Held(1, *PadControlFromName("hat0up")));
  EXPECT_FALSE(pads.Held(1, *PadControlFromName("start")));
  // Binding by pressing: the first held control, by the pad's own names.
  EXPECT_EQ(PadControlName(*pads.AnyHeld(0)), "start");
  EXPECT_EQ(PadControlName(*pads.AnyHeld(1)), "button3");

  // Inside the dead zone nothing is held.
  SDL_JoystickSetVirtualAxis(mapped, 0, -9000);
  Update();
  EXPECT_FALSE(pads.Held(0, *PadControlFromName("leftx-")));
}

TEST_F(SdlControllersTest, APadIsFoundByNameAfterOthersComeAndGo) {
  sdl::SdlControllers pads("");
  std::array<std::vector<PadControl>, kActionCount> map;
  map[4] = {*PadControlFromName("button2")};
  ControllerSource source(pads, "Virtual Joystick", map);
  SDL_Joystick* first = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  SDL_Joystick* raw = Attach(SDL_JOYSTICK_TYPE_UNKNOWN);
  (void)first;
  pads.Refresh();
  ASSERT_EQ(pads.Name(1), "Virtual Joystick");
  SDL_JoystickSetVirtualButton(raw, 2, 1);
  Update();
  EXPECT_TRUE(source.PadPresent());
  EXPECT_TRUE(source.Read().Has(Controls::kJump));
  // The first pad goes: the raw one is now pad 0 and still found.
  SDL_JoystickDetachVirtual(0);
  pads.Refresh();
  ASSERT_EQ(pads.Count(), 1);
  Update();
  EXPECT_TRUE(source.Read().Has(Controls::kJump));
  // It goes too: nothing held, not present.
  SDL_JoystickDetachVirtual(0);
  pads.Refresh();
  EXPECT_FALSE(source.PadPresent());
  EXPECT_EQ(source.Read(), Controls{});
}

TEST_F(SdlControllersTest, ThePlayersMappingsFileIsAddedAndAFolderInItsPlaceIsSkipped) {
  auto dir = testing::TempDir("pad-mappings");
  const char* guid = "03000000aa0100000bb0000000000000";
  std::ofstream(dir / "gamecontrollerdb.txt")
      << "# the player's pads\n"
      << guid << ",Player's Own Pad,a:b1,b:b0,start:b7,leftx:a0,lefty:a1,platform:Linux,\n";
  {
    sdl::SdlControllers pads((dir / "gamecontrollerdb.txt").string());
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Player's Own Pad"), std::string::npos) << mapping;
    SDL_free(mapping);
  }
  // A folder in the file's place is no mappings file, and no harm.
  std::filesystem::remove(dir / "gamecontrollerdb.txt");
  std::filesystem::create_directory(dir / "gamecontrollerdb.txt");
  sdl::SdlControllers pads((dir / "gamecontrollerdb.txt").string());
  EXPECT_EQ(pads.Count(), 0);
}

// SDL_GAMECONTROLLERCONFIG, set before the game starts SDL's pads, adds
// mappings too.
TEST(SdlControllersEnvironment, MappingsInSdlGameControllerConfigAreUsed) {
  const char* guid = "03000000aa0200000bb0000000000000";
  ::setenv("SDL_GAMECONTROLLERCONFIG",
           (std::string(guid) + ",Pad From The Environment,a:b0,b:b1,platform:Linux,").c_str(), 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  {
    sdl::SdlControllers pads("");
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Pad From The Environment"), std::string::npos) << mapping;
    SDL_free(mapping);
  }
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  ::unsetenv("SDL_GAMECONTROLLERCONFIG");
}

}  // namespace
}  // namespace varnel
