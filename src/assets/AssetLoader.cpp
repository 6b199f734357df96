/*
 * Walks the catalogue tables, finds each entry's bytes among the embedded files by its path and
 * adds one item per entry to the caller's list. Failed entries are added too, so list indices stay
 * equal to catalogue indices.
 */
#include "assets/AssetLoader.h"

#include <cstdio>

#include "assets/EmbeddedFiles.h"

namespace varnel::assets {

void LoadPictureList(TDXImageList& list, const std::string& listName, std::span<const PictureEntry> entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const PictureEntry& e = entries[i];
    TPictureCollectionItem* item = list.Add();
    item->Name = e.name;
    item->PatternWidth = e.patternWidth;
    item->PatternHeight = e.patternHeight;
    item->SkipWidth = e.skipWidth;
    item->SkipHeight = e.skipHeight;
    item->Transparent = true;
    item->TransparentColor = e.transparent;
    std::string path = PicturePath(listName, static_cast<int>(i), e);
    // This text stays when no bytes are found, since LoadBmp, which can replace it, is then not
    // called.
    std::string error = "not built in";
    std::span<const uint8_t> bytes = FindEmbedded(path);
    std::optional<TDIB> dib;
    if (!bytes.empty()) dib = TDIB::LoadBmp(bytes, &error);
    if (!dib) {
      std::fprintf(stderr, "varnel: picture %s: %s\n", path.c_str(), error.c_str());
      // The blank has the full picture's size, so the pattern geometry set above still fits it.
      TDIB blank(e.width, e.height);
      blank.ColorTable[0] = e.transparent;
      dib = std::move(blank);
    }
    item->SetPicture(std::move(*dib));
  }
}

void LoadWaveList(TDXWaveList& list) {
  std::span<const WaveEntry> waves = Waves();
  for (size_t i = 0; i < waves.size(); ++i) {
    std::string path = WavePath(static_cast<int>(i), waves[i]);
    std::span<const uint8_t> bytes = FindEmbedded(path);
    // Only reported: the cue is still added with an empty span, so later cues keep their indices.
    if (bytes.empty()) std::fprintf(stderr, "varnel: cue %s: not built in\n", path.c_str());
    list.Add(waves[i].name, bytes);
  }
}

}  // namespace varnel::assets
