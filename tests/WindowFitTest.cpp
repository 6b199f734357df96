// Fitting the window to the display: the largest scale that fits, the usual
// place when the whole frame fits there, centred otherwise; and --scale auto.
#include <gtest/gtest.h>

#include "app/Options.h"
#include "platform/WindowFit.h"

namespace varnel {
namespace {

using platform::FitWindow;
using platform::FrameBorders;

// Each row is worked out from a 640 by 480 picture: at scale 2 in 1280 by 1024 it fills the width,
// and the spare 64 rows put y at 32.
TEST(WindowFit, LargestScaleThatFitsAtTheUsualPlaceOrCentred) {
  struct Case {
    const char* name;
    // Edges, not a size: the second display spans 1920 to 3840, so centring gives x = 1920 + (1920
    // - 640) / 2 = 2560.
    Rect area;
    // 0 asks for the largest scale that fits; other values are an upper limit.
    int wanted;
    FrameBorders borders;
    // x and y place the picture, with the frame outside it: under the top panel, y = 150 + (618 -
    // 510) / 2 + 30 = 234.
    int scale, x, y;
  } cases[] = {
      {"fits at the usual place", {0, 0, 1024, 768}, 1, {}, 1, 197, 174},
      {"too large falls back", {0, 0, 1024, 768}, 3, {}, 1, 197, 174},
      {"auto on a small display", {0, 0, 1024, 768}, 0, {}, 1, 197, 174},
      {"exactly as wide, centred", {0, 0, 1280, 1024}, 2, {}, 2, 0, 32},
      {"bottom cut off at the usual place, centred", {0, 0, 1920, 1080}, 2, {}, 2, 320, 60},
      {"auto on a large display", {0, 0, 2560, 1440}, 0, {}, 3, 320, 0},
      {"never above four", {0, 0, 7680, 4320}, 0, {}, 4, 197, 174},
      {"less a task bar", {0, 0, 1920, 1040}, 2, {}, 2, 320, 40},
      {"a second display to the right", {1920, 0, 3840, 1080}, 1, {}, 1, 2560, 300},
      {"the frame counts", {0, 0, 1280, 1024}, 2, {30, 2, 2, 2}, 1, 197, 174},
      {"the frame at the usual place", {0, 0, 840, 680}, 1, {30, 0, 0, 0}, 1, 197, 174},
      {"the title bar would be under a top panel", {0, 150, 1024, 768}, 1, {30, 0, 0, 0}, 1, 192, 234},
      {"a display smaller than the window keeps its corner on it",
       {0, 0, 600, 400},
       2,
       {20, 1, 1, 1},
       1,
       1,
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::WindowFit fit = FitWindow(c.area, c.wanted, 197, 174, c.borders);
    EXPECT_EQ(fit.scale, c.scale);
    EXPECT_EQ(fit.x, c.x);
    EXPECT_EQ(fit.y, c.y);
  }
}

TEST(WindowFit, ScaleAutoOnTheCommandLine) {
  std::string error;
  auto o = ParseOptions({"--scale", "auto"}, &error);
  // Stops here on failure, since the next line dereferences the result.
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->scale, 0);
  EXPECT_EQ(ParseOptions({}, &error)->scale, 1);
  // A typed 0 is refused although auto is stored as 0, and the word is case-sensitive.
  for (const char* bad : {"Auto", "0", "5", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseOptions({"--scale", bad}, &error));
    EXPECT_NE(error.find("auto"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace varnel
