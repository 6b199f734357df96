#pragma once

#include <span>
#include <string>

#include "assets/Catalogue.h"
#include "platform/TDXImageList.h"
#include "platform/TDXWaveList.h"

namespace varnel::assets {

// Fills a picture list from the embedded pictures in catalogue order. A
// picture that is missing or unreadable becomes an empty item of the right
// geometry (it draws nothing), with a line on standard error.
void LoadPictureList(TDXImageList& list, const std::string& listName, std::span<const PictureEntry> entries);

// Fills the wave list with the four embedded cues.
void LoadWaveList(TDXWaveList& list);

}  // namespace varnel::assets
