/*
 * Keeps pictures in the order they were added, hands them out by index or name, and merges their
 * palettes into one table of 256 colours. Each item is made with a pointer to its list and asks
 * IsReady through it before drawing, so a list without a usable display draws nothing.
 */
#include "platform/TDXImageList.h"

#include <array>

#include "platform/TDXDraw.h"
#include "text/GameText.h"

namespace varnel {

// An index out of range gives null, whereas Find throws for an unknown name.
TPictureCollectionItem* TDXImageList::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[index].get();
}

TPictureCollectionItem* TDXImageList::Find(const std::string& name) const {
  // With duplicate names the earliest item added wins.
  for (const auto& item : items_)
    if (item->Name == name) return item.get();
  throw EPictureCollectionError(TextWith(TextKey::PictureNotFound, {name}));
}

TPictureCollectionItem* TDXImageList::Add() {
  // Items are held by pointer, so one handed out earlier stays valid when the vector grows.
  items_.push_back(std::make_unique<TPictureCollectionItem>(this));
  return items_.back().get();
}

bool TDXImageList::IsReady() const { return DXDraw && DXDraw->CanDraw(); }

void TDXImageList::MakeColorTable() {
  static constexpr std::array<Color, 16> kSystem = {{{0, 0, 0},
                                                     {128, 0, 0},
                                                     {0, 128, 0},
                                                     {128, 128, 0},
                                                     {0, 0, 128},
                                                     {128, 0, 128},
                                                     {0, 128, 128},
                                                     {192, 192, 192},
                                                     {128, 128, 128},
                                                     {255, 0, 0},
                                                     {0, 255, 0},
                                                     {255, 255, 0},
                                                     {0, 0, 255},
                                                     {255, 0, 255},
                                                     {0, 255, 255},
                                                     {255, 255, 255}}};
  ColorTable.fill(Color{});
  std::array<bool, 256> used{};
  // The system colours take both ends of the table, 0 to 7 and 248 to 255, which leaves 240
  // entries for the pictures' own colours.
  for (int i = 0; i < 8; ++i) {
    ColorTable[i] = kSystem[i];
    ColorTable[248 + i] = kSystem[8 + i];
    used[i] = used[248 + i] = true;
  }
  int inUse = 16;
  for (const auto& item : items_) {
    if (inUse >= 256) break;
    if (item->Picture().BitCount() > 8 || item->Width() == 0) continue;
    for (int e = 0; e < 256 && inUse < 256; ++e) {
      // Entries the file did not declare count as black, which entry 0 already holds, so they use
      // no room.
      Color c = e < item->Picture().UsedColors ? item->Picture().ColorTable[e] : Color{};
      bool present = false;
      for (int k = 0; k < 256 && !present; ++k) present = used[k] && ColorTable[k] == c;
      if (present) continue;
      // The first new colour goes to entry 8, the next to 9, and so on up to 247.
      for (int k = 0; k < 256; ++k)
        if (!used[k]) {
          used[k] = true;
          ColorTable[k] = c;
          ++inUse;
          break;
        }
    }
  }
}

void MirrorCopy(TDXImageList& destination, const TPictureCollectionItem& source) {
  // Mirroring works on a copy, and on the whole picture, so patterns also change places: in a
  // single row of exactly four, pattern 0 becomes pattern 3.
  TDIB mirrored = source.Picture();
  mirrored.Mirror();
  TPictureCollectionItem* item = destination.Add();
  item->TransparentColor = source.TransparentColor;
  item->PatternHeight = source.PatternHeight;
  item->PatternWidth = source.PatternWidth;
  item->SkipHeight = source.SkipHeight;
  item->SkipWidth = source.SkipWidth;
  // This comes after TransparentColor is set, because SetPicture works out the opaque pixels from
  // it at once.
  item->SetPicture(std::move(mirrored));
}

}  // namespace varnel
