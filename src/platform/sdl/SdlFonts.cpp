/*
 * Turns UTF-8 text into alpha masks and measurements. DrawText asks Render for a mask, Render asks
 * Open for a font, and Open has ResolveFace find the file through fontconfig; the measuring
 * methods start at Open. Open first goes through Ready, which waits for the thread begun in the
 * constructor. Fonts, paths, masks and widths are each remembered, failures included, so a missing
 * font is not searched for again at each draw.
 */
#include "platform/sdl/SdlFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <unordered_map>

namespace varnel::sdl {
namespace {

// Masks kept by Render; TextWidth allows four times as many widths, 512.
constexpr size_t kCacheSize = 128;

// The faces the game names, as fontconfig patterns of faces Debian ships.
std::string PatternFor(const std::string& face, bool bold) {
  // A bold face with 明朝 in its name gives "IPAPMincho:lang=ja:weight=bold"; a name without it gets
  // the Gothic pattern.
  std::string weight = bold ? ":weight=bold" : "";
  if (face.find("明朝") != std::string::npos) return "IPAPMincho:lang=ja" + weight;
  return "IPAPGothic:lang=ja" + weight;
}

// Faces whose name carries their weight: "HGP明朝B" is a bold Mincho.
bool BoldFace(const std::string& face) {
  // Comparing one byte is enough: in UTF-8 an ASCII 'B' is never part of a longer character.
  return face.size() > 1 && face.back() == 'B' && face.find("明朝") != std::string::npos;
}

// Returns the file of the closest font, or "" when it lacks Japanese. fontconfig offers its
// nearest match even when the named family is not installed, so the character test below is what
// turns down an unsuitable substitute.
std::string Match(const std::string& pattern) {
  std::string path;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return path;
  // fontconfig needs both substitutions done before FcFontMatch, or the match may be wrong.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    // Both pointers will belong to the match, so the path is copied before the pattern is
    // destroyed.
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    // Only a face that can show Japanese will do.
    bool japanese = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
                    FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x5263);
    if (japanese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return path;
}

}  // namespace

SdlFonts::SdlFonts() {
  // fontconfig reads its configuration and caches, the dearest part of
  // start-up, on a thread of its own while the pictures load; the first
  // text waits for it.
  if (TTF_WasInit() || TTF_Init() == 0)
    fontconfig_ = std::async(std::launch::async, [] { return FcInit() == FcTrue; });
  else
    std::fprintf(stderr, "varnel: text cannot be drawn: %s\n", TTF_GetError());
}

SdlFonts::~SdlFonts() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  // Ready waits for the start-up thread, so FcFini cannot run while FcInit is still at work.
  if (Ready()) FcFini();
}

bool SdlFonts::Ready() {
  // get() blocks until the thread is done and leaves the future invalid, so only the first call
  // waits and later ones return ready_. If SDL_ttf failed to start, no future was ever set and
  // ready_ stays false.
  if (fontconfig_.valid()) {
    ready_ = fontconfig_.get();
    if (!ready_) std::fprintf(stderr, "varnel: text cannot be drawn: fontconfig did not start\n");
  }
  return ready_;
}

std::string SdlFonts::ResolveFace(const std::string& faceName, bool bold) {
  Ready();  // fontconfig has started (or failed to)
  auto key = std::make_pair(faceName, bold);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second;
  std::string path = Match(PatternFor(faceName, bold));
  if (path.empty()) path = Match(":lang=ja");
  if (path.empty() && !warned_) {
    warned_ = true;
    std::fprintf(stderr, "varnel: no font with Japanese characters is installed; texts are not drawn\n");
  }
  // An empty path is stored too, so a failed search is not repeated.
  faces_[key] = path;
  return path;
}

// The font stays owned by fonts_ until the destructor; callers must not close it. Null means that
// text of this spec cannot be drawn.
TTF_Font* SdlFonts::Open(const platform::FontSpec& spec) {
  if (!Ready() || spec.PixelSize <= 0) return nullptr;
  auto key = std::make_tuple(spec.Name, spec.PixelSize, spec.Bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  bool bold = spec.Bold || BoldFace(spec.Name);
  std::string path = ResolveFace(spec.Name, bold);
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), spec.PixelSize);
  if (!path.empty() && !font)
    std::fprintf(stderr, "varnel: cannot open the font %s: %s; its texts are not drawn\n", path.c_str(),
                 TTF_GetError());
  // Debian's Japanese faces have no bold cut: the bold is drawn by SDL_ttf.
  if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  // Null is kept as well, so a file that will not open is tried and reported once for each spec.
  fonts_[key] = font;
  return font;
}

// The cache runs from most to least recently used. The reference points into it, so it should be
// used before further calls to Render can push the entry out.
const SdlFonts::Mask& SdlFonts::Render(const platform::FontSpec& spec, const std::string& utf8) {
  Key key{spec.Name, spec.PixelSize, spec.Bold, utf8};
  for (auto it = cache_.begin(); it != cache_.end(); ++it)
    if (it->first == key) {
      // splice relinks the node without copying the mask.
      cache_.splice(cache_.begin(), cache_, it);
      return cache_.front().second;
    }
  // With no font, empty text or a failed render, the mask is cached with a null alpha, which
  // DrawText skips.
  Mask mask;
  if (TTF_Font* font = Open(spec); font && !utf8.empty()) {
    // Drawn in white because only the coverage is kept; the colour comes in at DrawText, so one
    // mask serves all colours.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
      // A known format puts alpha in the top byte, where the shift by 24 below expects it.
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      if (argb) {
        mask.width = argb->w;
        mask.height = argb->h;
        std::vector<uint8_t> alpha(static_cast<size_t>(argb->w) * argb->h);
        for (int y = 0; y < argb->h; ++y) {
          // Rows are stepped by pitch, in bytes, since SDL may pad them beyond the width.
          auto* row =
              reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
          for (int x = 0; x < argb->w; ++x) alpha[static_cast<size_t>(y) * argb->w + x] = row[x] >> 24;
        }
        mask.alpha = std::make_shared<const std::vector<uint8_t>>(std::move(alpha));
        SDL_FreeSurface(argb);
      }
    }
  }
  cache_.emplace_front(std::move(key), std::move(mask));
  if (cache_.size() > kCacheSize) cache_.pop_back();
  return cache_.front().second;
}

int SdlFonts::TextWidth(const platform::FontSpec& spec, const std::string& utf8) {
  Key key{spec.Name, spec.PixelSize, spec.Bold, utf8};
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  TTF_Font* font = Open(spec);
  int w = 0, h = 0;
  if (!font || utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) w = 0;
  // Emptied whole rather than by age: at 512 entries all are dropped, and widths still in use are
  // measured again.
  if (widths_.size() >= 4 * kCacheSize) widths_.clear();
  widths_.emplace(std::move(key), w);
  return w;
}

// Gives one number per decoded character, not per byte. Without a font each is 0, but the count
// stays the same.
void SdlFonts::Advances(const platform::FontSpec& spec, const std::string& utf8, std::vector<int>& out) {
  out.clear();
  TTF_Font* font = Open(spec);
  const bool kerning = font && TTF_GetFontKerning(font);
  std::unordered_map<Uint32, int> advances;
  std::unordered_map<uint64_t, int> kerns;
  Uint32 previous = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    // Decoded leniently: a bad sequence is one replacement character.
    unsigned char lead = static_cast<unsigned char>(utf8[at]);
    // Takes in every continuation byte (10xxxxxx) that follows. If their number does not fit the
    // lead byte, ch stays U+FFFD for the whole run.
    size_t end = at + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    size_t length = end - at;
    Uint32 ch = 0xFFFD;
    if (length == 1 && lead < 0x80) ch = lead;
    else if (length == 2 && (lead & 0xE0) == 0xC0) ch = (lead & 0x1Fu) << 6;
    else if (length == 3 && (lead & 0xF0) == 0xE0) ch = (lead & 0x0Fu) << 12;
    else if (length == 4 && (lead & 0xF8) == 0xF0) ch = (lead & 0x07u) << 18;
    // Each continuation byte adds six bits: E3 81 82 starts as 0x3000, gains 0x40, then 0x02, and
    // makes U+3042.
    if (ch != 0xFFFD)
      for (size_t i = 1; i < length; ++i)
        ch |= (static_cast<unsigned char>(utf8[at + i]) & 0x3Fu) << (6 * (length - 1 - i));
    // Texts repeat their characters: each glyph and pair is asked for once.
    auto [known, fresh] = advances.try_emplace(ch, 0);
    if (fresh && font &&
        TTF_GlyphMetrics32(font, ch, nullptr, nullptr, nullptr, nullptr, &known->second) != 0)
      known->second = 0;
    // Kerning moves this character against the one before: the gap between them.
    if (kerning && previous) {
      // The pair is packed into one key, the earlier character in the high half: 'A' then 'V' is
      // 0x4100000056.
      auto [pair, freshPair] = kerns.try_emplace(uint64_t{previous} << 32 | ch, 0);
      if (freshPair) pair->second = TTF_GetFontKerningSizeGlyphs32(font, previous, ch);
      // previous is nonzero only after a push, so out has a last entry. An advance of 10 with a
      // kerning of -1 becomes 9.
      out.back() += pair->second;
    }
    out.push_back(known->second);
    previous = ch;
    at = end;
  }
}

// The height belongs to the font, whatever the text; 0 when there is none.
int SdlFonts::TextHeight(const platform::FontSpec& spec) {
  TTF_Font* font = Open(spec);
  return font ? TTF_FontHeight(font) : 0;
}

void SdlFonts::DrawText(Surface& dest, int x, int y, const platform::FontSpec& spec, uint32_t xrgb,
                        const std::string& utf8) {
  const Mask& m = Render(spec, utf8);
  if (m.alpha) dest.BlendMask(x, y, m.width, m.height, m.alpha, xrgb);
}

}  // namespace varnel::sdl
