// The asset files in data/ as the game and its loader expect them: every
// picture an 8-bit bitmap of its catalogue size sharing one palette, every
// cue in its exact PCM format, the tune a long Ogg loop, the menu icons,
// and all of them exactly what the generator makes.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The source folder is compiled in, so the tests find the data whatever the working directory is.
const fs::path kData = fs::path(VARNEL_SOURCE_DIR) / "data";

// A file that cannot be opened gives an empty vector and not an error, so callers check the size
// before they read at fixed offsets.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Little-endian, with no bounds check: the caller must know that at + 3 is inside. The top byte is
// widened first because shifting a byte of 0x80 or more by 24 would overflow a signed int. Bytes
// 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}
// Also little-endian and unchecked. The result is unsigned, so the sample checks cast it to
// int16_t to get the sign back.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// A picture is a grid of equal patterns with `skip` spare columns between neighbours but none
// after the last: two patterns 94 wide with a skip of 1 make 94 + 1 + 94 = 189.
struct PictureCase {
  const char* file;
  int width, height;
  int patternWidth, patternHeight, skip, patterns;
  // A colour and not a palette index; the pattern test looks the index up in each file's palette.
  uint32_t transparent;  // 0xRRGGBB
};

// The catalogue written out once more, independently of the game's table.
const PictureCase kPictures[] = {
    {"SystemList/00_end.bmp", 189, 30, 94, 30, 1, 2, 0x000000},
    {"SystemList/01_Multi.bmp", 181, 120, 90, 120, 1, 2, 0x000000},
    {"SystemList/02_Single.bmp", 350, 200, 350, 100, 0, 2, 0x000000},
    {"SystemList/03_Config.bmp", 201, 30, 100, 30, 1, 2, 0x000000},
    {"SystemList/04_Back.bmp", 181, 30, 90, 30, 1, 2, 0x000000},
    {"SystemList/05_IP.bmp", 61, 30, 30, 30, 1, 2, 0x000000},
    {"SystemList/06_AllowLeft.bmp", 61, 40, 30, 40, 1, 2, 0x000000},
    {"SystemList/07_AllowRight.bmp", 61, 40, 30, 40, 1, 2, 0x000000},
    {"SystemList/08_Sword.bmp", 160, 80, 160, 40, 0, 2, 0x000000},
    {"SystemList/09_katana.bmp", 200, 30, 100, 30, 0, 2, 0x000000},
    {"SystemList/10_Magic.bmp", 160, 80, 160, 40, 0, 2, 0x000000},
    {"SystemList/11_Knife.bmp", 160, 80, 160, 40, 0, 2, 0x000000},
    {"SystemList/12_FullStar.bmp", 21, 21, 21, 21, 0, 1, 0x000000},
    {"SystemList/13_ZeroStar.bmp", 21, 21, 21, 21, 0, 1, 0x000000},
    {"SystemList/14_NormalBack.bmp", 640, 480, 640, 480, 0, 1, 0x008000},
    {"SystemList/15_Start.bmp", 270, 40, 135, 40, 0, 2, 0x000000},
    {"SystemList/16_P2WIN.bmp", 320, 45, 320, 45, 0, 1, 0x000000},
    {"SystemList/17_P1WIN.bmp", 315, 42, 315, 42, 0, 1, 0x000000},
    {"SystemList/18_DRAW.bmp", 128, 35, 128, 35, 0, 1, 0xFFFFFF},
    {"WeaponList/00_Sword1.bmp", 150, 150, 150, 150, 0, 1, 0x008000},
    {"WeaponList/01_Magic0.bmp", 150, 150, 150, 150, 0, 1, 0x000000},
    {"WeaponList/02_Magic1.bmp", 150, 150, 150, 150, 0, 1, 0x000000},
    {"WeaponList/03_Magic2.bmp", 150, 150, 150, 150, 0, 1, 0x000000},
    {"WeaponList/04_Swod2.bmp", 150, 150, 150, 150, 0, 1, 0x000000},
    {"WeaponList/05_Sword3.bmp", 150, 150, 150, 150, 0, 1, 0x000000},
    {"WeaponList/06_Sword4.bmp", 150, 150, 150, 150, 0, 1, 0x000000},
    {"WeaponList/07_Asasin.bmp", 150, 150, 150, 150, 0, 1, 0x000000},
    {"BodyList/00_Body.bmp", 23, 69, 23, 69, 0, 1, 0x000000},
    {"BodyList/01_Face.bmp", 74, 50, 37, 50, 0, 2, 0xFFFF38},
    {"BodyList/02_LHand.bmp", 456, 70, 76, 70, 0, 6, 0x000000},
    {"BodyList/03_RHand.bmp", 456, 70, 76, 70, 0, 6, 0x000000},
    {"BodyList/04_RLeg.bmp", 141, 56, 47, 56, 0, 3, 0x000000},
    {"BodyList/05_LLeg.bmp", 129, 56, 43, 56, 0, 3, 0x000000},
    {"BodyList/06_Sword.bmp", 560, 80, 80, 80, 0, 7, 0x000000},
    {"BodyList/07_Lose.bmp", 101, 135, 101, 135, 0, 1, 0x606060},
    {"BodyList/08_AsHand.bmp", 66, 12, 66, 12, 0, 1, 0x000000},
    {"EffectList/00_NS.bmp", 342, 168, 171, 168, 0, 2, 0x000000},
    {"EffectList/01_NU.bmp", 200, 70, 200, 70, 0, 1, 0x000000},
    {"EffectList/02_ND.bmp", 342, 168, 171, 168, 0, 2, 0x000000},
    {"EffectList/03_JS.bmp", 48, 31, 48, 31, 0, 1, 0x000000},
    {"EffectList/04_MS.bmp", 87, 72, 87, 24, 0, 3, 0x000000},
    {"EffectList/05_AS.bmp", 23, 29, 23, 29, 0, 1, 0x000000},
};

// A decoded 8-bit bitmap: palette as 0xRRGGBB and top-down pixel rows.
struct Bitmap {
  int width = 0, height = 0;
  // Kept in file order, so a pixel's value is its index here.
  std::vector<uint32_t> palette;
  std::vector<uint8_t> pixels;
  // No range check: x must be below width and y below height, or the read lands in another row or
  // past the end.
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Checks the header fields the game's loader relies on, then decodes.
::testing::AssertionResult ReadBitmap(const fs::path& path, Bitmap& out) {
  // `out` is filled only once every check has passed; a failure leaves it as it was, which is why
  // callers assert on the result.
  std::vector<uint8_t> b = ReadFile(path);
  // File header of 14 bytes, info header of 40 and 256 palette entries of 4 bytes: 1078 in all.
  // Passing this keeps every header and palette read below in bounds.
  if (b.size() < 14 + 40 + 1024) return ::testing::AssertionFailure() << path << ": missing or too short";
  if (b[0] != 'B' || b[1] != 'M') return ::testing::AssertionFailure() << path << ": not a bitmap";
  const uint32_t offset = U32(b, 10);
  const int32_t width = static_cast<int32_t>(U32(b, 18)), height = static_cast<int32_t>(U32(b, 22));
  // In order: info header size, planes, bits per pixel, compression (0 is none) and colours used.
  if (U32(b, 14) != 40 || U16(b, 26) != 1 || U16(b, 28) != 8 || U32(b, 30) != 0 || U32(b, 46) != 256)
    return ::testing::AssertionFailure() << path << ": not an uncompressed 8-bit bitmap with 256 colours";
  // The format marks top-down rows with a negative height, so the sign matters here; the decoding
  // below assumes the bottom row comes first.
  if (height <= 0 || width <= 0) return ::testing::AssertionFailure() << path << ": not bottom-up";
  // Rows in the file are padded to a multiple of four bytes: a width of 189 takes 192.
  const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
  // The size must match exactly, which also keeps the row copies inside the buffer. A 189 by 30
  // picture needs 1078 + 192 * 30 = 6838 bytes.
  if (offset != 14 + 40 + 1024 || b.size() != offset + stride * height || U32(b, 2) != b.size())
    return ::testing::AssertionFailure() << path << ": sizes in the header do not match the file";
  out.width = width;
  out.height = height;
  out.palette.clear();
  for (int i = 0; i < 256; ++i) {
    // The palette starts after the two headers, at 14 + 40 = 54. Each entry is blue, green, red
    // and an unused byte, so the order is turned round to give 0xRRGGBB.
    const size_t at = 54 + 4 * i;
    out.palette.push_back((uint32_t{b[at + 2]} << 16) | (b[at + 1] << 8) | b[at]);
  }
  out.pixels.resize(static_cast<size_t>(width) * height);
  // Row 0 of the result is the last row in the file, and only `width` bytes are copied, which
  // drops the padding.
  for (int y = 0; y < height; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * width], &b[offset + (height - 1 - y) * stride], width);
  return ::testing::AssertionSuccess();
}

TEST(AssetFilesTest, EveryPictureHasItsCatalogueSizeAndTheSharedPalette) {
  std::vector<uint32_t> shared;
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.file);
    Bitmap bmp;
    ASSERT_TRUE(ReadBitmap(kData / "pictures" / c.file, bmp));
    EXPECT_EQ(bmp.width, c.width);
    EXPECT_EQ(bmp.height, c.height);
    // The first picture sets the reference that all the later ones are compared with.
    if (shared.empty()) shared = bmp.palette;
    EXPECT_EQ(bmp.palette, shared) << "every picture must use the same palette";
  }
  ASSERT_EQ(shared.size(), 256u);
  // The sixteen basic colours are pinned to the two ends of the palette, entries 0 to 7 and 248 to
  // 255.
  const uint32_t fixedLow[] = {0x000000, 0x800000, 0x008000, 0x808000,
                               0x000080, 0x800080, 0x008080, 0xC0C0C0};
  const uint32_t fixedHigh[] = {0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(shared[i], fixedLow[i]) << "entry " << i;
    EXPECT_EQ(shared[248 + i], fixedHigh[i]) << "entry " << 248 + i;
  }
  // With a repeated colour, looking up a transparent colour could give one index while the pixels
  // use the other.
  EXPECT_EQ(std::set<uint32_t>(shared.begin(), shared.end()).size(), 256u)
      << "palette entries must be distinct";
  // These two transparent colours from the table are not among the sixteen fixed ones, so they
  // need a check of their own.
  for (uint32_t key : {0xFFFF38u, 0x606060u})
    EXPECT_NE(std::find(shared.begin(), shared.end(), key), shared.end()) << std::hex << key;
}

TEST(AssetFilesTest, EveryPatternHasContentAndSkipColumnsStayClear) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.file);
    Bitmap bmp;
    ASSERT_TRUE(ReadBitmap(kData / "pictures" / c.file, bmp));
    auto keyAt = std::find(bmp.palette.begin(), bmp.palette.end(), c.transparent);
    ASSERT_NE(keyAt, bmp.palette.end()) << "transparent colour missing from the palette";
    // The palette has 256 entries, so the index fits in a byte and can be compared with pixels
    // directly.
    const uint8_t key = static_cast<uint8_t>(keyAt - bmp.palette.begin());
    // The last pattern has no skip after it, so one is added to the width before dividing: (189 +
    // 1) / (94 + 1) = 2.
    const int columns = (c.width + c.skip) / (c.patternWidth + c.skip);
    const int rows = c.height / c.patternHeight;
    EXPECT_EQ(columns * rows, c.patterns);
    // The division above rounds down, so this catches columns left over at the right edge.
    EXPECT_EQ(columns * c.patternWidth + (columns - 1) * c.skip, c.width)
        << "strip is not whole patterns wide";
    for (int k = 0; k < c.patterns; ++k) {
      // Patterns run left to right, then down. With 30 wide patterns and a skip of 1, pattern 1
      // starts at x = 31; in a single column of 100 high patterns it starts at y = 100.
      const int x0 = (k % columns) * (c.patternWidth + c.skip), y0 = (k / columns) * c.patternHeight;
      int shown = 0;
      for (int y = y0; y < y0 + c.patternHeight; ++y)
        for (int x = x0; x < x0 + c.patternWidth; ++x) shown += bmp.At(x, y) != key;
      EXPECT_GT(shown, 0) << "pattern " << k << " is empty";
      // Nothing follows the last column, so looking for a skip there would read outside the row.
      if (k % columns == columns - 1) continue;
      for (int s = 0; s < c.skip; ++s) {
        for (int y = y0; y < y0 + c.patternHeight; ++y) {
          ASSERT_EQ(bmp.At(x0 + c.patternWidth + s, y), key)
              << "skip column after pattern " << k << " row " << y;
        }
      }
    }
  }
}

TEST(AssetFilesTest, EveryCueHasItsExactPcmFormat) {
  struct CueCase {
    const char* file;
    int channels, rate;
    // Bytes over all channels, not samples: 88216 bytes of 16-bit stereo are 22054 frames, about
    // one second at 22050 Hz.
    uint32_t dataBytes;
  };
  const CueCase cues[] = {{"0_OK.wav", 2, 22050, 88216},
                          {"1_MagicHit.wav", 1, 11025, 8142},
                          {"2_Hit.wav", 2, 11025, 12328},
                          {"3_Start.wav", 1, 22050, 51792}};
  for (const CueCase& c : cues) {
    SCOPED_TRACE(c.file);
    std::vector<uint8_t> b = ReadFile(kData / "sounds" / c.file);
    // The fixed offsets below assume the plain 44-byte header, with the format chunk first and the
    // data chunk right after it.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1) << "PCM";
    EXPECT_EQ(U16(b, 22), c.channels);
    EXPECT_EQ(U32(b, 24), static_cast<uint32_t>(c.rate));
    // Bytes per second at two bytes a sample: 22050 * 2 * 2 = 88200 for the stereo cue at that
    // rate.
    EXPECT_EQ(U32(b, 28), static_cast<uint32_t>(c.rate * c.channels * 2));
    EXPECT_EQ(U16(b, 32), c.channels * 2);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(U32(b, 40), c.dataBytes);
    EXPECT_EQ(b.size(), 44 + c.dataBytes);
    // The RIFF size leaves out its own eight bytes of tag and length.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    // Synthesised, not silence, and starting and ending at rest (no click).
    int peak = 0;
    // Channels are interleaved, so the peak is taken over all of them together. The absolute value
    // is an int, so a sample of -32768 counts as 32768 and fails the clipping check.
    for (size_t i = 44; i + 1 < b.size(); i += 2)
      peak = std::max(peak, std::abs(static_cast<int16_t>(U16(b, i))));
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32767) << "clipped";
    // In a stereo cue this is the left channel's first sample, and the next line reads the right
    // channel's last.
    EXPECT_EQ(static_cast<int16_t>(U16(b, 44)), 0);
    EXPECT_EQ(static_cast<int16_t>(U16(b, b.size() - 2)), 0);
  }
}

TEST(AssetFilesTest, TuneIsAnOggVorbisLoopOfAtLeastFortySeconds) {
  std::vector<uint8_t> b = ReadFile(kData / "music" / "2.ptcop");
  // Asserted first because the header reads below use fixed offsets.
  ASSERT_GT(b.size(), 1000u);
  EXPECT_LT(b.size(), 1500u * 1024);
  ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "OggS");
  // The identification header of the first page: stereo at 44.1 kHz.
  const std::string id(b.begin() + 28, b.begin() + 35);
  // The packet starts at byte 28, after a 27-byte page header and a segment table of one entry.
  // Its type byte 1 and "vorbis" take seven bytes and the version four, which puts the channel
  // count at 39 and the rate at 40.
  ASSERT_EQ(id, "\x01vorbis");
  EXPECT_EQ(b[39], 2);
  EXPECT_EQ(U32(b, 40), 44100u);
  // The granule position of the last page is the sample count.
  size_t last = 0;
  // Every page begins with this mark, so the last match is taken as the last page.
  for (size_t i = 0; i + 4 <= b.size(); ++i)
    if (std::memcmp(&b[i], "OggS", 4) == 0) last = i;
  uint64_t samples = 0;
  // The position is a 64-bit little-endian number 6 bytes into the page, so it is built from its
  // highest byte down.
  for (int i = 7; i >= 0; --i) samples = (samples << 8) | b[last + 6 + i];
  EXPECT_GE(samples, 40u * 44100);
  // The loop tags are in the comment header near the start of the stream, so the first 8192 bytes
  // are enough to search.
  const std::string text(b.begin(), b.begin() + std::min<size_t>(b.size(), 8192));
  EXPECT_NE(text.find("LOOPSTART=0"), std::string::npos);
  EXPECT_NE(text.find("LOOPLENGTH=" + std::to_string(samples)), std::string::npos)
      << "the loop must cover the whole tune";
}

// The menu icons: one of each size a desktop asks for, with alpha, see-through
// outside the plate's rounded corners and solid over it, and the same picture
// as a scalable one.
TEST(AssetFilesTest, IconsComeInEverySizeWithSeeThroughCorners) {
  const fs::path icons = kData / "icons" / "hicolor";
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const fs::path file = icons / name / "apps" / "varnel.png";
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
    EXPECT_EQ(loaded->w, size);
    EXPECT_EQ(loaded->h, size);
    // Converting to one known layout puts alpha in the top byte whatever the PNG was loaded as.
    // The result is a surface of its own, so the loaded one can go at once.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    // The pitch is in bytes and may be more than the width needs, so rows are stepped by pitch / 4
    // pixels and not by `size`.
    auto alpha = [&](int x, int y) { return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] >> 24; };
    EXPECT_EQ(alpha(0, 0), 0u) << name;
    EXPECT_EQ(alpha(size - 1, size - 1), 0u) << name;
    EXPECT_EQ(alpha(size / 2, size / 2), 255u) << name;
    // A sixteenth of the way down scales with the icon: row 1 at size 16, row 16 at size 256.
    EXPECT_EQ(alpha(size / 2, size / 16), 255u) << name << ": the rim";
    // The lambda reads through `s`, so this must stay after the last alpha check.
    SDL_FreeSurface(s);
  }
  const std::vector<uint8_t> svg = ReadFile(icons / "scalable" / "apps" / "varnel.svg");
  const std::string text(svg.begin(), svg.end());
  EXPECT_NE(text.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_NE(text.find("viewBox=\"0 0 256 256\""), std::string::npos);
  EXPECT_NE(text.find("</svg>"), std::string::npos);
}

#ifdef VARNEL_ARTGEN
TEST(AssetFilesTest, RegeneratingGivesByteIdenticalFiles) {
  // The process number keeps test runs going on at the same time out of each other's folder.
  const fs::path out = fs::temp_directory_path() / ("varnel-artgen-" + std::to_string(::getpid()));
  // Files left by an earlier run would otherwise count as generated.
  fs::remove_all(out);
  const std::string command = std::string("\"") + VARNEL_ARTGEN + "\" \"" + out.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::set<std::string> committed, generated;
  for (const char* sub : {"pictures", "sounds", "music", "icons"}) {
    // Paths are taken relative to each side's own root, so the same file has the same name in both
    // sets.
    for (const auto& e : fs::recursive_directory_iterator(kData / sub))
      if (e.is_regular_file()) committed.insert(fs::relative(e.path(), kData).string());
    for (const auto& e : fs::recursive_directory_iterator(out / sub))
      if (e.is_regular_file()) generated.insert(fs::relative(e.path(), out).string());
  }
  // Comparing the sets shows files missing on either side, which the byte comparison over
  // generated files alone would not.
  EXPECT_EQ(committed, generated);
  for (const std::string& rel : generated)
    EXPECT_TRUE(ReadFile(kData / rel) == ReadFile(out / rel)) << rel << " differs";
  fs::remove_all(out);
}
#endif

}  // namespace
