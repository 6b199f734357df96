/*
 * Fills a picture through PaintPatterns with labelled boxes that differ only in shade: 5 + 3 * k
 * gives 5 for pattern 0 and 8 for pattern 1.
 */
#include "PlainArt.h"

#include "PictureBook.h"
#include "PixelFont.h"

namespace varnel::artgen {

void PlainArt::Paint(Picture& picture) {
  const ArtPalette& pal = ArtPalette::Get();
  PictureBook::PaintPatterns(picture, [&](Canvas& c, int k) {
    Mask box(c.Width(), c.Height());
    box.Rect(1, 1, c.Width() - 2, c.Height() - 2);
    c.Part(box, ArtPalette::kStone, 5 + 3 * k);
    Mask text(c.Width(), c.Height());
    PixelFont::DrawCentered(text, picture.entry.name, 1, 0, 0, c.Width(), c.Height());
    c.Flat(text, pal.NearWhite());
  });
}

}  // namespace varnel::artgen
