/*
 * Builds the pictures of the four lists in catalogue order and finds single ones by name. Build
 * gives each entry a canvas in its key colour and passes it to the painter for its list. Painters
 * that work pattern by pattern call back into PaintPatterns, which hands them one cell at a time.
 */
#include "PictureBook.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "EffectArt.h"
#include "FighterArt.h"
#include "MenuArt.h"
#include "StageArt.h"
#include "WeaponArt.h"

namespace varnel::artgen {

uint8_t Picture::Key() const {
  return ArtPalette::Get().Exact(entry.transparent);
}

void PictureBook::PaintPatterns(Picture& picture, const PatternPainter& painter) {
  for (int k = 0; k < picture.entry.patterns; ++k) {
    // Each pattern starts on a fresh cell, so nothing carries over from the one before.
    Canvas cell(picture.PatternWidth(), picture.PatternHeight(), picture.Key());
    painter(cell, k);
    picture.canvas.Blit(cell, picture.PatternX(k), picture.PatternY(k));
  }
}

std::vector<Picture> PictureBook::Build() {
  struct List {
    const char* name;
    std::span<const assets::PictureEntry> entries;
  };
  const List lists[] = {{"SystemList", assets::SystemPictures()},
                        {"WeaponList", assets::WeaponPictures()},
                        {"BodyList", assets::BodyPictures()},
                        {"EffectList", assets::EffectPictures()}};
  std::vector<Picture> book;
  for (const List& list : lists) {
    for (size_t i = 0; i < list.entries.size(); ++i) {
      Picture p;
      p.list = list.name;
      p.index = static_cast<int>(i);
      p.entry = list.entries[i];
      p.canvas = Canvas(p.entry.width, p.entry.height, p.Key());
      std::string list = p.list;
      if (list == "SystemList")
        MenuArt::Paint(p);
      else if (list == "WeaponList")
        WeaponArt::Paint(p);
      else if (list == "BodyList")
        FighterArt::Paint(p);
      else
        EffectArt::Paint(p);
      book.push_back(std::move(p));
    }
  }
  return book;
}

const Picture& PictureBook::Find(const std::vector<Picture>& book, const std::string& list,
                                 const std::string& name) {
  // The list has to match too, since Sword names both a menu button and a body part. The result
  // refers into book and must not outlive it.
  for (const Picture& p : book)
    if (p.list == list && name == p.entry.name) return p;
  std::fprintf(stderr, "artgen: no picture %s/%s\n", list.c_str(), name.c_str());
  std::abort();
}

}  // namespace varnel::artgen
