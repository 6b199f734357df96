// Image buttons: their size, their point test and their drawing.
#include <gtest/gtest.h>

#include "screens/TDXButton.h"
#include "platform/TDXDraw.h"
#include "platform/TDXImageList.h"
#include "platform/null/NullFonts.h"
#include "platform/null/NullVideo.h"
#include "support/ReadyDisplay.h"

namespace varnel {
namespace {

// Builds a 181 by 30 strip holding two 90-pixel patterns: columns 0 to 89 use colour 1, column 90
// is a separator of index 0, and columns 91 to 180 use colour 2.
struct Fixture : testing::ReadyDisplay {
  TPictureCollectionItem* back;
  Fixture() {
    TDIB dib(181, 30);
    dib.ColorTable[1] = Color{200, 10, 10};
    dib.ColorTable[2] = Color{10, 200, 10};
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 181; ++x) dib.Set(x, y, x < 90 ? 1 : x > 90 ? 2 : 0);
    back = list.Add();
    back->PatternWidth = 90;
    back->PatternHeight = 30;
    // Steps over the separator, so pattern 1 starts at 90 + 1 = 91.
    back->SkipWidth = 1;
    back->SetPicture(dib);
  }
};

TEST(TDXButton, AllFourEdgesCountAsInside) {
  Fixture f;
  TDXButton b(f.back, &f.draw, 0, 450);
  EXPECT_EQ(b.Width, 90);
  EXPECT_EQ(b.Height, 30);
  // Both far edges are inclusive: x = 0 + 90 and y = 450 + 30 still hit, while x = 91 misses.
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {{0, 450, true}, {90, 480, true}, {45, 465, true}, {91, 465, false}, {45, 449, false}, {-1, 460, false}};
  for (const Case& c : cases) EXPECT_EQ(b.IsHit(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(TDXButton, DisabledButtonsAreNeverHitAndHiddenOnesStillAnswer) {
  Fixture f;
  TDXButton b(f.back, &f.draw, 0, 450);
  b.Visible = false;
  EXPECT_TRUE(b.IsHit(45, 465));
  // Cleared first, so a zero at (10, 460), inside the button, proves that Draw painted nothing.
  f.draw.BackSurface().Clear(0);
  b.Draw();
  EXPECT_EQ(f.draw.BackSurface().Pixel(10, 460), 0u);
  b.Enabled = false;
  for (int x = -5; x < 100; x += 5) EXPECT_FALSE(b.IsHit(x, 465));
}

TEST(TDXButton, DrawsItsCurrentPatternStartingWithTheNormalOne) {
  Fixture f;
  TDXButton b(f.back, &f.draw, 10, 20);
  EXPECT_EQ(b.PatternIndex, 0);
  b.Draw();
  EXPECT_EQ(f.draw.BackSurface().Pixel(10, 20), (Color{200, 10, 10}.ToXrgb()));
  // The top-left pixel now comes from source column 91; starting at column 90 would read the
  // separator instead.
  b.PatternIndex = 1;
  b.Draw();
  EXPECT_EQ(f.draw.BackSurface().Pixel(10, 20), (Color{10, 200, 10}.ToXrgb()));
}

TEST(TDXButton, APictureWithoutPatternSizeGivesTheWholePicture) {
  Fixture f;
  TDIB dib(21, 17);
  auto* star = f.list.Add();
  // PatternWidth and PatternHeight stay unset here, so the button takes its size from the 21 by 17
  // picture.
  star->SetPicture(dib);
  TDXButton b(star, &f.draw, 0, 0);
  EXPECT_EQ(b.Width, 21);
  EXPECT_EQ(b.Height, 17);
  EXPECT_EQ(b.BoundsRect(), (Rect{0, 0, 21, 17}));
}

}  // namespace
}  // namespace varnel
