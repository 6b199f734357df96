/*
 * Produces the generated pictures, sound cues, battle music and desktop icons and stores them
 * below one output folder. WriteAll runs each generator, encodes its result in memory and passes
 * the finished bytes to WriteFile, which creates parent folders on demand. A failed write is
 * reported on stderr and remembered in the result, while the remaining assets are still attempted.
 */
#include "AssetWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "BattleTune.h"
#include "BmpFile.h"
#include "CueSynth.h"
#include "IconArt.h"
#include "OggVorbisWriter.h"
#include "PictureBook.h"
#include "WavFile.h"
#include "platform/PngWriter.h"

namespace varnel::artgen {
namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

bool AssetWriter::WriteAll(const std::string& outDir) {
  const std::filesystem::path root(outDir);
  bool ok = true;
  const Palette& palette = ArtPalette::Get().Colors();
  for (const Picture& p : PictureBook::Build())
    ok &= WriteFile(root / assets::PicturePath(p.list, p.index, p.entry), EncodeBmp(p.canvas, palette));

  auto waves = assets::Waves();
  // Cues pair with waves by position, so this list has to keep the order and length of
  // assets::Waves(). Channels and rate come from the wave item and must agree with the synth: the
  // first cue is stereo at 22050 Hz.
  const std::vector<int16_t> cues[] = {CueSynth::Ok(), CueSynth::MagicHit(), CueSynth::Hit(),
                                       CueSynth::Start()};
  for (size_t i = 0; i < waves.size(); ++i)
    ok &= WriteFile(root / assets::WavePath(static_cast<int>(i), waves[i]),
                    EncodeWav(waves[i].channels, waves[i].rate, cues[i]));

  std::vector<float> left, right;
  BattleTune::Render(left, right);
  // LOOPLENGTH counts frames per channel, so the tags can only be built after Render has filled
  // left: 32 bars * 16 steps * 4410 = 2257920.
  const std::vector<std::string> tags = {"TITLE=Varnel battle", "LOOPSTART=0",
                                         "LOOPLENGTH=" + std::to_string(left.size())};
  ok &= WriteFile(root / "music" / "2.ptcop",
                  OggVorbisWriter::Encode(left, right, BattleTune::kRate, 0.4f, tags));

  // The desktop icons, in the layout of the icon theme they are installed in.
  const std::filesystem::path icons = root / "icons" / "hicolor";
  for (int size : IconArt::Sizes()) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    ok &= WriteFile(icons / folder / "apps" / "varnel.png",
                    EncodePngWithAlpha(size, size, IconArt::Render(size)));
  }
  const std::string svg = IconArt::Svg();
  ok &= WriteFile(icons / "scalable" / "apps" / "varnel.svg", std::vector<uint8_t>(svg.begin(), svg.end()));
  return ok;
}

}  // namespace varnel::artgen
