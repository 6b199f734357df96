#pragma once

#include <span>
#include <string>

#include "platform/Color.h"

namespace varnel::assets {

// The stored geometry of one picture: what the file must hold and how the
// list cuts it into patterns.
struct PictureEntry {
  const char* name;
  int width, height;
  int patternWidth, patternHeight;  // 0: the whole picture
  int skipWidth, skipHeight;
  int patterns;
  Color transparent;
};

// One stored cue and the exact PCM format it must have.
struct WaveEntry {
  const char* name;
  int channels;
  int rate;
  int dataBytes;
};

// The four picture lists in index order (indices are part of the interface).
std::span<const PictureEntry> SystemPictures();
std::span<const PictureEntry> WeaponPictures();
std::span<const PictureEntry> BodyPictures();
std::span<const PictureEntry> EffectPictures();
std::span<const WaveEntry> Waves();

// Where a picture or cue is stored below data/.
std::string PicturePath(const std::string& listName, int index, const PictureEntry& entry);
std::string WavePath(int index, const WaveEntry& entry);

}  // namespace varnel::assets
