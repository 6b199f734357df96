// The game's entry: reads the command line, sets up the SDL backends and
// runs the program.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/Appearance.h"
#include "app/GameLoop.h"
#include "app/Options.h"
#include "app/ReplayScript.h"
#include "app/Settings.h"
#include "platform/FileRead.h"
#include "platform/Platform.h"
#include "platform/dinput/Backend.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlControllers.h"
#include "platform/sdl/SdlDirectInput.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlMusic.h"
#include "platform/sdl/SdlVideo.h"

namespace {

constexpr size_t kReplayLimit = size_t{64} << 20;

}  // namespace

int main(int argc, char** argv) {
  using namespace varnel;
  // A closed pipe under --trace - is a failed write to report, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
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
  if (options->version) {
    std::printf("varnel %s\n", VARNEL_VERSION);
    return 0;
  }
  std::vector<ReplayEvent> replay;
  if (!options->replayPath.empty()) {
    // Read with a bound: a replay is text of a few lines per tick.
    platform::FileRead file = platform::ReadRegularFile(options->replayPath, kReplayLimit);
    if (!file.ok) {
      std::fprintf(stderr, "varnel: cannot read the replay %s: it %s\n", options->replayPath.c_str(),
                   file.why.c_str());
      return 2;
    }
    const std::string& text = file.bytes;
    std::optional<std::vector<ReplayEvent>> parsed;
    try {
      parsed = ParseReplay(text, &error);
    } catch (const std::bad_alloc&) {
      // Tens of millions of tiny lines, under a memory limit.
      error = "the replay " + options->replayPath + " has more events than fit in memory";
    }
    if (!parsed) {
      std::fprintf(stderr, "varnel: %s\n", error.c_str());
      return 2;
    }
    replay = std::move(*parsed);
    for (const ReplayEvent& e : replay)
      if (e.kind == ReplayEvent::Kind::Key && SDL_GetKeyFromName(e.keyName.c_str()) == SDLK_UNKNOWN) {
        std::fprintf(stderr, "varnel: replay: unknown key name \"%s\" at tick %d\n", e.keyName.c_str(),
                     e.tick);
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
    // A folder given for the settings holds the replays too, so a test (or a
    // second profile) keeps everything it writes in one place.
    if (!options->configFolder.empty()) p.replayFolder = p.configFolder + "replays";
    if (char* base = SDL_GetBasePath()) {
      p.executableFolder = base;
      SDL_free(base);
    }
    // The window's scale and the appearance are needed before the window
    // and the form exist; the form reads the file again and reports on it.
    const Settings early =
        Settings::LoadQuietly(p.configFolder.empty() ? "" : p.configFolder + "settings.ini");
    int scale = options->scale;
    if (!options->scaleGiven && early.Text("display.scale") != "1") {
      const std::string& chosen = early.Text("display.scale");
      scale = chosen == "auto" ? 0 : std::stoi(chosen);
      std::fprintf(stderr, "varnel: window scale %s, as settings.ini says\n", chosen.c_str());
    }
    SetAppearance(AppearanceFromSettings(early));
    sdl::SdlVideo video(scale, options->headless);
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
