// The SDL window, on SDL's dummy video driver: without a graphics card the
// frame is drawn straight into the window's own surface (scaled for --scale
// and full screen), sending only the parts a frame changed, and whole again
// whenever the window may have lost what it showed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Surface.h"
#include "platform/sdl/ScaledCopy.h"
#include "platform/sdl/SdlVideo.h"

namespace varnel {
namespace {

struct SdlWindow : ::testing::Test {
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  static uint32_t Shown(sdl::SdlVideo& video, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(video.Window());
    return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF;
  }
  static void Scribble(sdl::SdlVideo& video) {
    SDL_Surface* s = SDL_GetWindowSurface(video.Window());
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 1, 2, 3));
  }
};

TEST_F(SdlWindow, SendsTheChangedPartsAndTheWholeFrameAfterTheWindowWasUncovered) {
  sdl::SdlVideo video(1, true);
  ASSERT_TRUE(video.Initialize(false));
  Surface frame(640, 480);
  frame.Clear(0x102030);
  video.Present(frame, nullptr);
  EXPECT_EQ(Shown(video, 600, 400), 0x102030u);

  // A changed part arrives; what the window shows elsewhere is left alone.
  frame.Fill(Rect{10, 10, 20, 20}, 0xFF0000);
  Scribble(video);
  std::vector<Rect> changed{Rect{10, 10, 20, 20}};
  video.Present(frame, &changed);
  EXPECT_EQ(Shown(video, 15, 15), 0xFF0000u);
  EXPECT_EQ(Shown(video, 600, 400), 0x010203u);

  // Uncovered (exposed): the next frame is sent whole, however little changed.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(video.Window());
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&e);
  std::vector<Rect> nothing;
  video.Present(frame, &nothing);
  EXPECT_EQ(Shown(video, 600, 400), 0x102030u);
  EXPECT_EQ(Shown(video, 15, 15), 0xFF0000u);

  // Made anew (a switch of screen mode): whole again.
  Scribble(video);
  video.Finalize();
  ASSERT_TRUE(video.Initialize(false));
  video.Present(frame, &nothing);
  EXPECT_EQ(Shown(video, 600, 400), 0x102030u);
}

// Every window pixel shows the frame pixel it lands on, nearest neighbour; a
// partial present changes only the scaled parts, and a whole one all of it.
TEST_F(SdlWindow, ScaledAndFullScreenWindowsShowEachFramePixelWhereItLands) {
  struct Case {
    int scale;
    bool fullScreen;
  } cases[] = {{2, false}, {3, false}, {4, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << (c.fullScreen ? ", full screen" : ""));
    sdl::SdlVideo video(c.scale, true);
    ASSERT_TRUE(video.Initialize(c.fullScreen));
    Surface frame(640, 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        frame.WritableRow(y)[x] = static_cast<uint32_t>(x * 4099 + y * 7) & 0xFFFFFF;
    // Counts the window pixels that do not show their frame pixel (or, for
    // frame pixels outside `sent`, the scribble).
    auto wrongPixels = [&](const std::vector<Rect>* sent) {
      SDL_Surface* s = SDL_GetWindowSurface(video.Window());
      int wrong = 0;
      for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
          int fx = x * 640 / s->w, fy = y * 480 / s->h;
          bool inSent = !sent;
          for (const Rect& r : sent ? *sent : std::vector<Rect>{})
            inSent = inSent || (fx >= r.left && fx < r.right && fy >= r.top && fy < r.bottom);
          wrong += Shown(video, x, y) != (inSent ? frame.Pixel(fx, fy) : 0x010203u);
        }
      return wrong;
    };
    video.Present(frame, nullptr);
    EXPECT_EQ(wrongPixels(nullptr), 0);
    if (!c.fullScreen) {
      EXPECT_EQ(SDL_GetWindowSurface(video.Window())->w, 640 * c.scale);
    }
    // Two changed parts, one at the frame's corner; the rest keeps the scribble.
    Scribble(video);
    std::vector<Rect> changed{Rect{101, 33, 170, 90}, Rect{600, 400, 640, 480}};
    for (const Rect& r : changed) frame.Fill(r, 0xABCDEF);
    video.Present(frame, &changed);
    EXPECT_EQ(wrongPixels(&changed), 0);
    video.Present(frame, nullptr);
    EXPECT_EQ(wrongPixels(nullptr), 0);
  }
}

// A click lands on what is drawn under it: on screens of several shapes, in
// a scaled window and in full screen (bars beside or above a 4:3 frame),
// every window point maps to the frame pixel the window shows there, and a
// frame pixel maps to a window point that shows it. The frame's pixels carry
// their own coordinates, so the window's picture is the reference.
TEST_F(SdlWindow, WindowPointsMapToTheFramePixelsDrawnUnderThem) {
  struct Case {
    int scale;
    bool fullScreen;
    int width, height;  // the window's size; a full screen's is the screen's
  } cases[] = {{1, false, 640, 480},   {2, false, 1280, 960},  {3, false, 1920, 1440},
               {1, true, 1920, 1080},  {1, true, 1280, 1024},  {1, true, 1024, 768},
               {1, true, 800, 600},    {1, true, 2560, 1080},  {1, true, 1366, 768}};
  Surface frame(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) frame.WritableRow(y)[x] = static_cast<uint32_t>(y * 640 + x + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.fullScreen ? " full screen" : ""));
    sdl::SdlVideo video(c.scale, true);
    ASSERT_TRUE(video.Initialize(c.fullScreen));
    // The dummy driver's screen is 4:3: a window of the screen's size with
    // the full screen's layout stands for any other screen.
    SDL_SetWindowFullscreen(video.Window(), 0);
    SDL_SetWindowSize(video.Window(), c.width, c.height);
    video.Present(frame, nullptr);
    SDL_Surface* s = SDL_GetWindowSurface(video.Window());
    ASSERT_EQ(s->w, c.width);
    ASSERT_EQ(s->h, c.height);
    int wrong = 0, bars = 0;
    for (int y = 0; y < c.height; y += 3)
      for (int x = 0; x < c.width; x += 3) {
        int fx = x, fy = y;
        video.WindowToSurface(fx, fy);
        const uint32_t shown = Shown(video, x, y);
        if (shown == 0) {  // a bar: outside the frame
          ++bars;
          wrong += fx >= 0 && fx < 640 && fy >= 0 && fy < 480;
          continue;
        }
        wrong += static_cast<uint32_t>(fy * 640 + fx + 1) != shown;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(bars > 0, c.fullScreen && c.width * 3 != c.height * 4);
    wrong = 0;
    for (int y = 0; y < 480; y += 7)
      for (int x = 0; x < 640; x += 5) {
        int wx = x, wy = y;
        video.SurfaceToWindow(wx, wy);
        int bx = wx, by = wy;
        video.WindowToSurface(bx, by);
        wrong += wx < 0 || wy < 0 || wx >= c.width || wy >= c.height ||
                 Shown(video, wx, wy) != static_cast<uint32_t>(y * 640 + x + 1) || bx != x || by != y;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// The copy on its own, onto a wide full screen (bars at the sides) in the
// frame's format and onto a 16-bit one: inside the 4:3 area each pixel shows
// its frame pixel, converted; outside the area nothing is touched.
TEST(ScaledCopy, StretchesAPartOntoAnyAreaAndFormat) {
  Surface frame(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      frame.WritableRow(y)[x] = static_cast<uint32_t>(x * 65537 + y * 257) & 0xFFFFFF;
  struct Case {
    int width, height;
    Uint32 format;
    Rect part;
  } cases[] = {{1920, 1080, SDL_PIXELFORMAT_RGB888, Rect{0, 0, 640, 480}},
               {1920, 1080, SDL_PIXELFORMAT_RGB888, Rect{37, 5, 301, 479}},
               {1280, 960, SDL_PIXELFORMAT_RGB565, Rect{630, 0, 700, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << SDL_GetPixelFormatName(c.format));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, c.format);
    ASSERT_NE(target, nullptr);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 1, 2, 3));
    Uint32 untouched = SDL_MapRGB(target->format, 1, 2, 3);
    int dw = std::min(c.width, c.height * 4 / 3), dh = dw * 3 / 4;
    SDL_Rect dest{(c.width - dw) / 2, (c.height - dh) / 2, dw, dh};
    sdl::ScaledCopy copy;
    SDL_Rect area = copy.Copy(frame, target, dest, c.part);
    int wrong = 0, inside = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const auto* row = static_cast<const uint8_t*>(target->pixels) + y * target->pitch;
        Uint32 shown = target->format->BytesPerPixel == 4 ? reinterpret_cast<const Uint32*>(row)[x]
                                                          : reinterpret_cast<const Uint16*>(row)[x];
        int fx = x >= dest.x && x < dest.x + dest.w ? (x - dest.x) * 640 / dest.w : -1;
        int fy = y >= dest.y && y < dest.y + dest.h ? (y - dest.y) * 480 / dest.h : -1;
        bool in = fx >= c.part.left && fx < c.part.right && fy >= c.part.top && fy < c.part.bottom &&
                  fx >= 0 && fy >= 0;
        bool inArea = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
        Uint32 p = in ? frame.Pixel(fx, fy) : 0;
        Uint32 want =
            in ? SDL_MapRGB(target->format, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) : untouched;
        wrong += (shown & (target->format->BytesPerPixel == 4 ? 0xFFFFFFu : 0xFFFFu)) !=
                 (want & (target->format->BytesPerPixel == 4 ? 0xFFFFFFu : 0xFFFFu));
        wrong += in != inArea;  // the area returned is exactly what was written
        inside += in;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(inside, 0);
    SDL_FreeSurface(target);
  }
}

}  // namespace
}  // namespace varnel
