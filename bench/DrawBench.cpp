// Drawing and frame costs: the colour-keyed full-screen picture draw beside
// SDL's own colour-keyed blit of the same picture, and the title frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/MainForm.h"
#include "assets/AssetLoader.h"
#include "assets/Catalogue.h"
#include "platform/Platform.h"
#include "platform/TDXDraw.h"
#include "platform/null/NullFonts.h"
#include "platform/null/NullPlatform.h"
#include "platform/null/NullVideo.h"

namespace varnel {
namespace {

// The battle background, with a transparent band so the colour key matters.
TDIB KeyedBackground() {
  TDXImageList list;
  assets::LoadPictureList(list, "SystemList", assets::SystemPictures());
  TDIB dib = list.Items(14)->Picture();
  for (int y = 0; y < dib.Height(); y += 3)
    for (int x = (y * 7) % 50; x < dib.Width(); x += 50) dib.Set(x, y, 2);  // entry 2: the key green
  dib.ColorTable[2] = Color{0, 128, 0};
  return dib;
}

void BM_KeyedDraw640x480(benchmark::State& state) {
  platform::NullVideo video;
  platform::NullFonts fonts;
  TDXDraw draw(&video, &fonts);
  draw.Initialize();
  TDXImageList list(&draw);
  auto* item = list.Add();
  item->TransparentColor = Color{0, 128, 0};
  item->SetPicture(KeyedBackground());
  Surface& target = draw.BackSurface();
  for (auto _ : state) {
    item->Draw(target, 0, 0, 0);
    benchmark::DoNotOptimize(target.Pixels().data());
  }
}
BENCHMARK(BM_KeyedDraw640x480);

void BM_SdlKeyedBlit640x480(benchmark::State& state) {
  TDIB dib = KeyedBackground();
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Color colors[256];
  for (int i = 0; i < 256; ++i)
    colors[i] = SDL_Color{dib.ColorTable[i].r, dib.ColorTable[i].g, dib.ColorTable[i].b, 255};
  SDL_SetPaletteColors(src->format->palette, colors, 0, 256);
  for (int y = 0; y < 480; ++y)
    std::memcpy(static_cast<uint8_t*>(src->pixels) + y * src->pitch, dib.Row(y), 640);
  SDL_SetColorKey(src, SDL_TRUE, 2);
  // The same picture in display format, as a game would keep it.
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* converted = SDL_ConvertSurface(src, dst->format, 0);
  for (auto _ : state) {
    SDL_BlitSurface(converted, nullptr, dst, nullptr);
    benchmark::DoNotOptimize(dst->pixels);
  }
  SDL_FreeSurface(converted);
  SDL_FreeSurface(dst);
  SDL_FreeSurface(src);
}
BENCHMARK(BM_SdlKeyedBlit640x480);

void BM_TitleFrame(benchmark::State& state) {
  platform::NullPlatform np;
  TForm1 form(np.p);
  form.DXDraw->Initialize();
  for (auto _ : state) form.DXTimerTimer(0);
}
BENCHMARK(BM_TitleFrame);

}  // namespace
}  // namespace varnel

BENCHMARK_MAIN();
