/* The least a game like ours must do each tick, on bare SDL2: the yardstick
 * that bench/versus_bare.sh sets the game's own figures against.
 *
 * Every mode opens an audio device (silence), a pad (SDL's virtual joystick,
 * as the game's replays attach one) and polls events once a tick at 60 Hz.
 *   --rects       a 640x480 window; 4 rectangles of 64x128 painted and sent
 *                 to the window's surface each tick (default)
 *   --full        the same window; a whole 640x480 frame copied and sent a tick
 *   --scale K     SDL's software renderer, a 640x480 streaming texture
 *                 updated whole and stretched K times into the window each tick
 *   --fullscreen  the same renderer, full screen on the desktop, 4:3, centred
 *   --frames N    stop after N ticks (default: run until killed)
 *   --headless    dummy video and audio drivers, ticks back to back
 * A line "frame 1" is written to standard output once the first frame is
 * presented, so that the time to it can be read from outside. */
#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum Mode { kRects, kFull, kRenderer };

static void Silence(void* user, Uint8* stream, int len) {
  (void)user;
  memset(stream, 0, (size_t)len);
}

static void SleepUntil(Uint64 due) {
  Uint64 now = SDL_GetPerformanceCounter();
  if (now >= due) return;
  Uint64 ns = (due - now) * 1000000000ull / SDL_GetPerformanceFrequency();
  struct timespec ts = {(time_t)(ns / 1000000000ull), (long)(ns % 1000000000ull)};
  nanosleep(&ts, NULL);
}

int main(int argc, char** argv) {
  enum Mode mode = kRects;
  int scale = 1, fullScreen = 0, headless = 0;
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--rects")) {
      mode = kRects;
    } else if (!strcmp(argv[i], "--full")) {
      mode = kFull;
    } else if (!strcmp(argv[i], "--scale") && i + 1 < argc) {
      mode = kRenderer;
      scale = atoi(argv[++i]);
      if (scale < 1 || scale > 4) scale = 2;
    } else if (!strcmp(argv[i], "--fullscreen")) {
      mode = kRenderer;
      fullScreen = 1;
    } else if (!strcmp(argv[i], "--frames") && i + 1 < argc) {
      frames = atol(argv[++i]);
    } else if (!strcmp(argv[i], "--headless")) {
      headless = 1;
    } else {
      fprintf(stderr, "usage: %s [--rects | --full | --scale K | --fullscreen] [--frames N] [--headless]\n",
              argv[0]);
      return 2;
    }
  }
  if (headless) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  /* The window's surface in plain memory sent with X's shared-memory images,
   * not through an OpenGL texture (Mesa's rasteriser without a card). */
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_AudioSpec want, have;
  SDL_zero(want);
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Silence;
  SDL_AudioDeviceID audio = SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
  if (audio) SDL_PauseAudioDevice(audio, 0);
  int pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 32, 1);
  SDL_Joystick* stick = pad >= 0 ? SDL_JoystickOpen(pad) : NULL;

  Uint32 flags = headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("bare", 197, 174, 640 * scale, 480 * scale, flags);
  if (!window) {
    fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* renderer = NULL;
  SDL_Texture* texture = NULL;
  SDL_Surface* target = NULL;
  if (mode == kRenderer) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480)
                       : NULL;
    if (!texture) {
      fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
      return 1;
    }
  } else {
    target = SDL_GetWindowSurface(window);
    if (!target) {
      fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
      return 1;
    }
  }
  Uint32* frame = calloc(640 * 480, sizeof(Uint32));
  if (!frame) return 1;

  const Uint64 period = SDL_GetPerformanceFrequency() / 60;
  Uint64 due = SDL_GetPerformanceCounter();
  int running = 1;
  for (long tick = 1; running && (frames < 0 || tick <= frames); ++tick) {
    if (!headless) {
      due += period;
      SleepUntil(due);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) running = 0;
    if (stick) SDL_JoystickGetAxis(stick, 0);
    Uint32 colour = 0x203040u + (Uint32)(tick * 0x010203u);
    if (mode == kRects) {
      /* Fresh window surface each tick: SDL makes it anew after a resize. */
      target = SDL_GetWindowSurface(window);
      SDL_Rect rects[4];
      for (int i = 0; i < 4; ++i) {
        SDL_Rect r = {(int)((tick * 3 + i * 150) % (640 - 64)), 40 + i * 100, 64, 128};
        rects[i] = r;
        SDL_FillRect(target, &r, colour + (Uint32)i);
      }
      SDL_UpdateWindowSurfaceRects(window, rects, 4);
    } else if (mode == kFull) {
      target = SDL_GetWindowSurface(window);
      frame[(tick * 7919) % (640 * 480)] = colour;
      for (int y = 0; y < 480; ++y)
        memcpy((Uint8*)target->pixels + (size_t)y * target->pitch, frame + y * 640, 640 * sizeof(Uint32));
      SDL_UpdateWindowSurface(window);
    } else {
      frame[(tick * 7919) % (640 * 480)] = colour;
      SDL_UpdateTexture(texture, NULL, frame, 640 * sizeof(Uint32));
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(renderer, &w, &h);
      int dw = w < h * 4 / 3 ? w : h * 4 / 3, dh = dw * 3 / 4;
      SDL_Rect dst = {(w - dw) / 2, (h - dh) / 2, dw, dh};
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, NULL, &dst);
      SDL_RenderPresent(renderer);
    }
    if (tick == 1) {
      puts("frame 1");
      fflush(stdout);
    }
  }
  free(frame);
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  if (stick) SDL_JoystickClose(stick);
  if (pad >= 0) SDL_JoystickDetachVirtual(pad);
  if (audio) SDL_CloseAudioDevice(audio);
  SDL_Quit();
  return 0;
}
