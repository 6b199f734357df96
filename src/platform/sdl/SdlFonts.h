#pragma once

#include <SDL_ttf.h>

#include <future>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/FontBackend.h"

namespace varnel::sdl {

// Text through SDL_ttf, with faces found by fontconfig. The game's face names
// are mapped to installed Japanese faces; when none is found, any face with
// Japanese serves, and without one no text is drawn (said once on stderr).
// Rendered strings are cached, since the same few lines are drawn every frame.
class SdlFonts : public platform::FontBackend {
 public:
  SdlFonts();
  ~SdlFonts() override;

  int TextWidth(const platform::FontSpec& font, const std::string& utf8) override;
  int TextHeight(const platform::FontSpec& font) override;
  // From the glyphs' own advances and the kerning between them.
  void Advances(const platform::FontSpec& font, const std::string& utf8, std::vector<int>& out) override;
  void DrawText(Surface& dest, int x, int y, const platform::FontSpec& font, uint32_t xrgb,
                const std::string& utf8) override;

  // The font file a face name resolves to ("" when none).
  std::string ResolveFace(const std::string& faceName, bool bold);

 private:
  struct Mask {
    int width = 0, height = 0;
    // Shared with the surfaces that keep a draw of it until it is painted.
    std::shared_ptr<const std::vector<uint8_t>> alpha;
  };
  TTF_Font* Open(const platform::FontSpec& font);
  const Mask& Render(const platform::FontSpec& font, const std::string& utf8);

  // Whether text can be drawn, once fontconfig has started.
  bool Ready();

  std::future<bool> fontconfig_;
  bool ready_ = false;
  bool warned_ = false;
  std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_;
  std::map<std::pair<std::string, bool>, std::string> faces_;
  using Key = std::tuple<std::string, int, bool, std::string>;
  std::list<std::pair<Key, Mask>> cache_;
  // Widths asked for every frame (the status lines), kept until many pile up.
  std::map<Key, int> widths_;
};

}  // namespace varnel::sdl
