// The game's entry: reads the command line, sets up the SDL backends and
// runs the program.
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/GameLoop.h"
#include "app/Options.h"
#include "app/ReplayScript.h"
#include "platform/Platform.h"
#include "platform/dinput/Backend.h"
#include "app/Settings.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlControllers.h"
#include "platform/sdl/SdlDirectInput.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlMusic.h"
#include "platform/sdl/SdlVideo.h"

int main(int argc, char** argv) {
  using namespace varnel;
  std::string error;
  std::optional<Options> options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) {
    std::fprintf(stderr, "varnel: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(OptionsHelp().c_str(), stdout);
    return 0;
  }
  std::vector<ReplayEvent> replay;
  if (!options->replayPath.empty()) {
    std::ifstream in(options->replayPath, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "varnel: cannot read the replay %s\n", options->replayPath.c_str());
      return 2;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto parsed = ParseReplay(text, &error);
    if (!parsed) {
      std::fprintf(stderr, "varnel: %s\n", error.c_str());
      return 2;
    }
    replay = std::move(*parsed);
    for (const ReplayEvent& e : replay)
      if (e.kind == ReplayEvent::Kind::Key && SDL_GetKeyFromName(e.keyName.c_str()) == SDLK_UNKNOWN) {
        std::fprintf(stderr, "varnel: replay: unknown key name \"%s\" at tick %d\n", e.keyName.c_str(), e.tick);
        return 2;
      }
  }

  if (options->headless) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "varnel: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_StopTextInput();
  int status = 0;
  {
    platform::Platform p;
    p.headless = options->headless;
    p.configFolder = ConfigFolder(options->configFolder);
    if (char* base = SDL_GetBasePath()) {
      p.executableFolder = base;
      SDL_free(base);
    }
    sdl::SdlVideo video(options->scale, options->headless);
    sdl::SdlFonts fonts;
    sdl::SdlAudio audio;
    sdl::SdlMusic music(audio);
    sdl::SdlEvents events(video);
    sdl::SdlControllers controllers(p.configFolder.empty() ? "" : p.configFolder + "gamecontrollerdb.txt");
    std::unique_ptr<dinput::Backend> directInput = dinput::CreateSdlBackend(p.keyboard, p.windowActive);
    p.video = &video;
    p.fonts = &fonts;
    p.audio = &audio;
    p.music = &music;
    p.events = &events;
    p.directInput = directInput.get();
    p.controllers = &controllers;
    status = RunGame(p, *options, replay);
  }
  SDL_Quit();
  return status;
}
