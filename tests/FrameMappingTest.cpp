// The way between window points and frame pixels, for windows and full
// screens of several shapes, drawn in the window's own pixels (no renderer:
// pixels and points the same) or by a renderer whose output has more pixels
// than the window has points (a high-density screen).
#include <gtest/gtest.h>

#include "platform/FrameMapping.h"

namespace varnel {
namespace {

struct Case {
  int pointsWide, pointsHigh, pixelsWide, pixelsHigh;
  bool fullScreen;
  Rect drawn;
};

const Case kCases[] = {
    {640, 480, 640, 480, false, Rect{0, 0, 640, 480}},
    {1280, 960, 1280, 960, false, Rect{0, 0, 1280, 960}},
    {640, 480, 1280, 960, false, Rect{0, 0, 1280, 960}},  // renderer, twice the points
    {1920, 1080, 1920, 1080, true, Rect{240, 0, 1680, 1080}},
    {1280, 1024, 1280, 1024, true, Rect{0, 32, 1280, 992}},
    {1024, 768, 1024, 768, true, Rect{0, 0, 1024, 768}},
    {2560, 1080, 2560, 1080, true, Rect{560, 0, 2000, 1080}},
    {1920, 1080, 3840, 2160, true, Rect{480, 0, 3360, 2160}},  // renderer on a dense screen
    {1440, 900, 2880, 1800, true, Rect{240, 0, 2640, 1800}},
    {1366, 768, 1366, 768, true, Rect{171, 0, 1195, 768}},
};

TEST(FrameMapping, DrawsTheFrameWholeWindowedAndAsTheLargestCentred4To3InFullScreen) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.pointsWide << "x" << c.pointsHigh << " pt, " << c.pixelsWide << "x"
                                    << c.pixelsHigh << " px");
    platform::FrameMapping m(c.pointsWide, c.pointsHigh, c.pixelsWide, c.pixelsHigh, c.fullScreen);
    const Rect d = m.Drawn();
    EXPECT_EQ(d.left, c.drawn.left);
    EXPECT_EQ(d.top, c.drawn.top);
    EXPECT_EQ(d.right, c.drawn.right);
    EXPECT_EQ(d.bottom, c.drawn.bottom);
  }
}

// Every frame pixel to a window point and back lands on itself; every window
// point to a frame pixel and back lands on a point of the same pixel; the
// frame's corners come from the drawn area's corners and the bars map
// outside the frame.
TEST(FrameMapping, EveryModeMapsBothWaysOnEveryShape) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.pointsWide << "x" << c.pointsHigh << " pt, " << c.pixelsWide << "x"
                                    << c.pixelsHigh << " px" << (c.fullScreen ? " full screen" : ""));
    platform::FrameMapping m(c.pointsWide, c.pointsHigh, c.pixelsWide, c.pixelsHigh, c.fullScreen);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        int wx = x, wy = y;
        m.FrameToWindow(wx, wy);
        int bx = wx, by = wy;
        m.WindowToFrame(bx, by);
        wrong += bx != x || by != y || wx < 0 || wy < 0 || wx >= c.pointsWide || wy >= c.pointsHigh;
      }
    EXPECT_EQ(wrong, 0);
    wrong = 0;
    int inside = 0;
    for (int y = 0; y < c.pointsHigh; ++y)
      for (int x = 0; x < c.pointsWide; ++x) {
        int fx = x, fy = y;
        m.WindowToFrame(fx, fy);
        if (fx < 0 || fy < 0 || fx >= 640 || fy >= 480) continue;
        ++inside;
        int wx = fx, wy = fy;
        m.FrameToWindow(wx, wy);
        m.WindowToFrame(wx, wy);
        wrong += wx != fx || wy != fy;
      }
    EXPECT_EQ(wrong, 0);
    // The points inside the frame are the drawn area's, in points.
    const Rect d = m.Drawn();
    const long long area = static_cast<long long>(d.Width()) * d.Height() * c.pointsWide * c.pointsHigh /
                           (static_cast<long long>(c.pixelsWide) * c.pixelsHigh);
    EXPECT_NEAR(inside, area, area / 100);
    // The area's corners.
    const int ptsPerPxX = c.pointsWide, pxX = c.pixelsWide;
    int x = d.left * ptsPerPxX / pxX, y = d.top * c.pointsHigh / c.pixelsHigh;
    m.WindowToFrame(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    x = (d.right * ptsPerPxX + pxX - 1) / pxX - 1,
    y = (d.bottom * c.pointsHigh + c.pixelsHigh - 1) / c.pixelsHigh - 1;
    m.WindowToFrame(x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    if (d.left > 0) {  // the bar just left of the frame
      x = d.left * ptsPerPxX / pxX - 1, y = c.pointsHigh / 2;
      m.WindowToFrame(x, y);
      EXPECT_LT(x, 0);
    }
    if (d.top > 0) {
      x = c.pointsWide / 2, y = d.top * c.pointsHigh / c.pixelsHigh - 1;
      m.WindowToFrame(x, y);
      EXPECT_LT(y, 0);
    }
  }
}

}  // namespace
}  // namespace varnel
