// The SDL window, on SDL's dummy video driver: an unscaled window is drawn
// straight into its own surface, sending only the parts a frame changed,
// and whole again whenever the window may have lost what it showed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Surface.h"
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

}  // namespace
}  // namespace varnel
