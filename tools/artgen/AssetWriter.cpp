#include "AssetWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "BattleTune.h"
#include "BmpFile.h"
#include "CueSynth.h"
#include "OggVorbisWriter.h"
#include "PictureBook.h"
#include "WavFile.h"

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
  const std::vector<int16_t> cues[] = {CueSynth::Ok(), CueSynth::MagicHit(), CueSynth::Hit(),
                                       CueSynth::Start()};
  for (size_t i = 0; i < waves.size(); ++i)
    ok &= WriteFile(root / assets::WavePath(static_cast<int>(i), waves[i]),
                    EncodeWav(waves[i].channels, waves[i].rate, cues[i]));

  std::vector<float> left, right;
  BattleTune::Render(left, right);
  const std::vector<std::string> tags = {"TITLE=Varnel battle", "LOOPSTART=0",
                                         "LOOPLENGTH=" + std::to_string(left.size())};
  ok &= WriteFile(root / "music" / "2.ptcop",
                  OggVorbisWriter::Encode(left, right, BattleTune::kRate, 0.4f, tags));
  return ok;
}

}  // namespace varnel::artgen
