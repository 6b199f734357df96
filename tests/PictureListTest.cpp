// Picture lists: pattern geometry, colour-keyed drawing, mirrored copies and
// the colour table that becomes the full-screen palette.
#include <gtest/gtest.h>

#include "assets/AssetLoader.h"
#include "assets/Catalogue.h"
#include "platform/TDXDraw.h"
#include "platform/TDXImageList.h"
#include "platform/null/NullFonts.h"
#include "platform/null/NullVideo.h"
#include "support/ReadyDisplay.h"

namespace varnel {
namespace {

// A display that can draw, and a list on it.
struct Fixture : testing::ReadyDisplay {
  // An item whose pixel (x, y) holds palette index (x + 7 * y) % 250 + 1,
  // palette entry i = (i, 0, 0), entry 0 transparent black.
  TPictureCollectionItem* Striped(int w, int h, int pw, int ph, int skip) {
    // The table is filled before the pixels, though the two are independent: a pixel stores only
    // an index, and since entry i is red i, the tests can read the index back from the red of a
    // drawn pixel.
    TDIB dib(w, h);
    for (int i = 0; i < 256; ++i) dib.ColorTable[i] = Color{static_cast<uint8_t>(i), 0, 0};
    // The modulo and the + 1 keep each index within 1 to 250, so a striped picture has no
    // transparent pixel until a test sets one to 0.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) dib.Set(x, y, static_cast<uint8_t>((x + 7 * y) % 250 + 1));
    auto* item = list.Add();
    item->PatternWidth = pw;
    item->PatternHeight = ph;
    item->SkipWidth = skip;
    item->SetPicture(std::move(dib));
    return item;
  }
};

TEST(PictureList, PatternGeometryFollowsTheCatalogue) {
  Fixture f;
  auto* single = f.Striped(350, 200, 350, 100, 0);
  // 189 is 94 + 1 + 94: the skip column lies between the two patterns, with none after the last.
  auto* end = f.Striped(189, 30, 94, 30, 1);
  auto* ms = f.Striped(87, 72, 87, 24, 0);
  // A pattern size of 0 stands for the whole picture, so GetPatternWidth gives 21 although
  // PatternWidth was set to 0.
  auto* whole = f.Striped(21, 21, 0, 0, 0);
  EXPECT_EQ(single->PatternCount(), 2);
  // Right and bottom are exclusive: rows 100 to 199 make up the second pattern.
  EXPECT_EQ(single->PatternRect(1), (Rect{0, 100, 350, 200}));  // the lower half
  EXPECT_EQ(end->PatternCount(), 2);
  EXPECT_EQ(end->PatternRect(1).left, 95);  // 94 plus the skip of 1
  EXPECT_EQ(ms->PatternCount(), 3);
  EXPECT_EQ(ms->PatternRect(2), (Rect{0, 48, 87, 72}));
  EXPECT_EQ(whole->PatternCount(), 1);
  EXPECT_EQ(whole->GetPatternWidth(), 21);
}

TEST(PictureList, DrawCopiesOnePatternClippedAndLeavesTheTransparentColourOut) {
  Fixture f;
  auto* item = f.Striped(20, 10, 10, 10, 0);
  // The picture is edited as a copy and handed back through SetPicture; changing the copy alone
  // would not touch the item.
  TDIB dib = item->Picture();
  dib.Set(3, 4, 0);  // one transparent pixel in pattern 0
  item->SetPicture(dib);
  Surface s(640, 480);
  s.Clear(0xABCDEF);
  item->Draw(s, -2, 475, 0);  // hangs over the left and bottom edges
  // Starting at x = -2 cuts off two columns, so surface x 0 shows picture column 2 in row 0: index
  // 2 + 1 = 3.
  EXPECT_EQ(s.Pixel(0, 475), (Color{3, 0, 0}.ToXrgb()));
  // Surface (7, 479) is picture pixel (9, 4), the pattern's last column and the last row that
  // fits: 9 + 28 + 1 = 38.
  EXPECT_EQ(s.Pixel(7, 479), (Color{(9 + 28) % 250 + 1, 0, 0}.ToXrgb()));
  EXPECT_EQ(s.Pixel(8, 475), 0xABCDEFu);  // right of the pattern
  s.Clear(0xABCDEF);
  item->Draw(s, 100, 100, 0);
  EXPECT_EQ(s.Pixel(103, 104), 0xABCDEFu);  // the transparent pixel
  item->Draw(s, 200, 100, 1);
  EXPECT_EQ(s.Pixel(200, 100), (Color{11, 0, 0}.ToXrgb()));  // pattern 1 starts at x = 10
}

TEST(PictureList, NothingIsDrawnForAMissingPatternOrBeforeTheDisplayIsReady) {
  Fixture f;
  auto* item = f.Striped(20, 10, 10, 10, 0);
  Surface s(640, 480);
  // Two patterns exist, 0 and 1, so 2 is the first number past the end.
  for (int pattern : {-1, 2, 99}) item->Draw(s, 0, 0, pattern);
  EXPECT_EQ(s.Pixel(0, 0), 0u);
  // Pattern 0 is valid and its corner has index 1, so a draw would leave red 1 there; only the
  // finalized display keeps the surface at 0.
  f.draw.Finalize();
  item->Draw(s, 0, 0, 0);
  EXPECT_EQ(s.Pixel(0, 0), 0u);
}

TEST(PictureList, FindRaisesTheListErrorForAnUnknownName) {
  Fixture f;
  f.Striped(2, 2, 0, 0, 0)->Name = "Back";
  EXPECT_EQ(f.list.Find("Back"), f.list.Items(0));
  try {
    f.list.Find("Front");
    FAIL() << "no error";
  } catch (const EPictureCollectionError& e) {
    EXPECT_STREQ(e.what(), "画像 'Front' が見つかりません");
  }
}

TEST(PictureList, MirroredCopyReversesSideBySidePatternsButKeepsStackedOnes) {
  Fixture f;
  auto* hand = f.Striped(456, 70, 76, 70, 0);  // like LHand: 6 side by side
  auto* ms = f.Striped(87, 72, 87, 24, 0);     // like MS: 3 stacked
  TDXImageList mirror(&f.draw);
  MirrorCopy(mirror, *hand);
  MirrorCopy(mirror, *ms);
  const TPictureCollectionItem& mh = *mirror.Items(0);
  EXPECT_EQ(mh.PatternWidth, 76);
  EXPECT_TRUE(mh.Name.empty());
  // Mirrored pattern 0 is source pattern 5, flipped.
  Rect m0 = mh.PatternRect(0), s5 = hand->PatternRect(5);
  for (int y = 0; y < 70; y += 23)
    for (int x = 0; x < 76; x += 11)
      EXPECT_EQ(mh.Picture().At(m0.left + x, y), hand->Picture().At(s5.right - 1 - x, y));
  // MS mirrored: pattern 0 is still source pattern 0, flipped.
  const TPictureCollectionItem& mm = *mirror.Items(1);
  // Row 5 lies in pattern 0. If the stacking were reversed too, it would come from row 53, and x =
  // 0 would give index 208 instead of 122.
  for (int x = 0; x < 87; x += 13) EXPECT_EQ(mm.Picture().At(x, 5), ms->Picture().At(86 - x, 5));
}

TEST(PictureList, ColourTableStartsWithTheSystemColoursAndTakesNewColoursInOrder) {
  Fixture f;
  TDIB a(1, 1), b(1, 1);
  // Black is a system colour, so the unused entries of both tables add nothing.
  a.ColorTable.fill(Color{0, 0, 0});
  a.ColorTable[0] = Color{10, 20, 30};
  a.ColorTable[1] = Color{255, 255, 255};  // a system colour: not added again
  a.ColorTable[2] = Color{40, 50, 60};
  b.ColorTable.fill(Color{0, 0, 0});
  b.ColorTable[0] = Color{40, 50, 60};  // already there
  b.ColorTable[1] = Color{70, 80, 90};
  f.list.Add()->SetPicture(a);
  f.list.Add()->SetPicture(b);
  // Picture a has a single pixel yet contributes two colours, so colours are gathered from the
  // items' tables, not from the pixels in use.
  f.list.MakeColorTable();
  const Palette& t = f.list.ColorTable;
  EXPECT_EQ(t[0], (Color{0, 0, 0}));
  EXPECT_EQ(t[7], (Color{192, 192, 192}));
  EXPECT_EQ(t[248], (Color{128, 128, 128}));
  EXPECT_EQ(t[255], (Color{255, 255, 255}));
  // Slots 0 to 7 and 248 to 255 hold system colours, which makes 8 the first slot for a picture's
  // own colour.
  EXPECT_EQ(t[8], (Color{10, 20, 30}));
  EXPECT_EQ(t[9], (Color{40, 50, 60}));
  EXPECT_EQ(t[10], (Color{70, 80, 90}));
}

TEST(PictureList, EveryCataloguePictureLoadsWithItsGeometry) {
  Fixture f;
  struct ListCase {
    const char* name;
    std::span<const assets::PictureEntry> entries;
  } lists[] = {{"SystemList", assets::SystemPictures()},
               {"WeaponList", assets::WeaponPictures()},
               {"BodyList", assets::BodyPictures()},
               {"EffectList", assets::EffectPictures()}};
  int total = 0;
  for (const ListCase& l : lists) {
    TDXImageList list(&f.draw);
    assets::LoadPictureList(list, l.name, l.entries);
    // This must stop the test on a mismatch, because the loop below indexes the entries by the
    // list's count.
    ASSERT_EQ(list.Count(), static_cast<int>(l.entries.size()));
    for (int i = 0; i < list.Count(); ++i) {
      const auto& e = l.entries[i];
      const auto* item = list.Items(i);
      SCOPED_TRACE(std::string(l.name) + " " + e.name);
      EXPECT_EQ(item->Name, e.name);
      EXPECT_EQ(item->Width(), e.width);
      EXPECT_EQ(item->Height(), e.height);
      EXPECT_EQ(item->PatternCount(), e.patterns);
      EXPECT_EQ(item->TransparentColor, e.transparent);
      ++total;
    }
  }
  // The checks above compare each list only with its own catalogue, so an entry dropped from the
  // catalogue shows up only here. Adding or removing a picture means changing this number.
  EXPECT_EQ(total, 42);
}

}  // namespace
}  // namespace varnel
