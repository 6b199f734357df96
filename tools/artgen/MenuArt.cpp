/*
 * Paints the menu pictures: buttons, arrows, stars, the title and the result banners.
 * MenuArt::Paint picks a painter by the entry's name, and PictureBook::PaintPatterns runs it for
 * each pattern k; where a painter has a highlighted look, that is k == 1. Painters collect a shape
 * in a Mask as large as the canvas and then colour it with shades from ArtPalette. Later steps
 * paint over earlier ones, so plates come before emblems and text.
 */
#include "MenuArt.h"

#include <cmath>
#include <string>

#include "PictureBook.h"
#include "PixelFont.h"
#include "StageArt.h"

namespace varnel::artgen {
namespace {

using R = ArtPalette::Ramp;
constexpr double kPi = 3.14159265358979;

// A button's plate: a bevelled slab with clipped corners. Normal buttons are
// night-blue steel; the highlighted pattern turns to bright gold.
void Plate(Canvas& c, int x, int y, int w, int h, bool lit) {
  Mask m(c.Width(), c.Height());
  m.Polygon({{x + 3.0, double(y)},
             {x + w - 3.0, double(y)},
             {double(x + w), y + 3.0},
             {double(x + w), y + h - 3.0},
             {x + w - 3.0, double(y + h)},
             {x + 3.0, double(y + h)},
             {double(x), y + h - 3.0},
             {double(x), y + 3.0}});
  const ArtPalette& pal = ArtPalette::Get();
  // The outline has to come before the gradient, which then sets each pixel inside the mask again.
  // Only what the outline puts outside the mask survives.
  c.Outline(m, lit ? pal.Shade(R::kGold, 11) : pal.Shade(R::kSteel, 7));
  // A vertical gradient, lighter at the top.
  const R ramp = lit ? R::kGold : R::kBlue;
  for (int j = 0; j < c.Height(); ++j)
    for (int i = 0; i < c.Width(); ++i) {
      if (!m.Get(i, j)) continue;
      // t falls from 1 in the top row to 1 / h in the last, and Dither decides which pixels round
      // up, to blend neighbouring shades. With h = 24 and j - y = 9, t is 0.625 and t * 4 is 2.5,
      // so a lit pixel gets 5 + 2 = 7, or 8 where Dither says yes.
      double t = 1.0 - double(j - y) / h;
      int shade =
          lit ? 5 + static_cast<int>(t * 4 + (Canvas::Dither(i, j, t * 4 - std::floor(t * 4)) ? 1 : 0))
              : 1 + static_cast<int>(t * 3 + (Canvas::Dither(i, j, t * 3 - std::floor(t * 3)) ? 1 : 0));
      c.Set(i, j, pal.Shade(ramp, shade));
    }
  // Inner bevel lines.
  for (int i = x + 3; i < x + w - 2; ++i) c.Set(i, y + 1, pal.Shade(ramp, lit ? 11 : 7));
  // y + h - 1 is the last row the mask fills. Both bevel lines stop at column x + w - 3, because
  // the clipped corners leave no plate beyond it in this row.
  for (int i = x + 3; i < x + w - 2; ++i) c.Set(i, y + h - 1, pal.Shade(ramp, lit ? 3 : 0));
}

// Text with a dark outline and a light-to-dark gradient down the letters.
void Text(Canvas& c, const std::string& text, int scale, int x, int y, int w, int h, R ramp, int lo, int hi,
          int outline = -1, bool bold = false) {
  const ArtPalette& pal = ArtPalette::Get();
  Mask m(c.Width(), c.Height());
  // Bold adds a column to the right of each stroke, so the letters start one pixel further left to
  // make up for it.
  PixelFont::DrawCentered(m, text, scale, x - (bold ? 1 : 0), y, w, h);
  if (bold) {
    // The test must read an unchanged copy. Reading m while it grows would let each new pixel set
    // the next one and smear the strokes to the canvas edge.
    Mask thin = m;
    for (int j = 0; j < c.Height(); ++j)
      for (int i = 0; i < c.Width(); ++i)
        if (thin.Get(i - 1, j)) m.Set(i, j);
  }
  Mask shadow(c.Width(), c.Height());
  for (int j = 0; j < c.Height(); ++j)
    for (int i = 0; i < c.Width(); ++i)
      if (m.Get(i - 1, j - 1)) shadow.Set(i, j);
  c.Outline(m, outline >= 0 ? outline : pal.Ink());
  // The shadow is the text moved one pixel right and down, so it overlaps the letters. The
  // gradient has to follow, as it paints the letter pixels again.
  c.Flat(shadow, outline >= 0 ? outline : pal.Ink());
  // These start the wrong way round on purpose: an empty text leaves top at the canvas height and
  // bottom at 0, so the gradient loop does not run.
  int top = c.Height(), bottom = 0;
  for (int j = 0; j < c.Height(); ++j)
    for (int i = 0; i < c.Width(); ++i)
      if (m.Get(i, j)) top = std::min(top, j), bottom = std::max(bottom, j);
  for (int j = top; j <= bottom; ++j)
    for (int i = 0; i < c.Width(); ++i) {
      if (!m.Get(i, j)) continue;
      double t = bottom > top ? double(j - top) / (bottom - top) : 0;
      // The top row of the letters takes hi and the bottom row lo. With hi 11 and lo 6, t = 0.4
      // gives 11 - 2 = 9.
      c.Set(i, j, pal.Shade(ramp, static_cast<int>(std::lround(hi + (lo - hi) * t))));
    }
}

void TextButton(Canvas& c, int k, const std::string& label, int scale) {
  const bool lit = k == 1;
  // The plate fills columns 1 to Width() - 3, and rows likewise, which leaves one pixel free at
  // the left and top and two at the right and bottom.
  Plate(c, 1, 1, c.Width() - 3, c.Height() - 3, lit);
  if (lit)
    Text(c, label, scale, 0, 0, c.Width(), c.Height(), R::kRed, 1, 4, ArtPalette::Get().Shade(R::kGold, 11));
  else
    Text(c, label, scale, 0, 0, c.Width(), c.Height(), R::kGold, 6, 11);
}

// A small emblem for the loadout category buttons.
void Emblem(Canvas& c, const std::string& kind, int cx, int cy, bool lit) {
  const ArtPalette& pal = ArtPalette::Get();
  Mask m(c.Width(), c.Height());
  if (kind == "Sword") {
    m.Polygon({{cx - 9.0, cy + 9.0}, {cx + 9.0, cy - 11.0}, {cx + 11.0, cy - 9.0}, {cx - 7.0, cy + 11.0}});
    c.Part(m, R::kSteel, lit ? 12 : 10);
    // Guard and grip share one mask, so Part treats the two capsules as a single shape. It is
    // painted after the blade and covers its lower end where they meet.
    Mask g(c.Width(), c.Height());
    g.Capsule({cx - 9.0, cy + 3.0}, {cx - 3.0, cy + 9.0}, 1.5, 1.5);
    g.Capsule({cx - 12.0, cy + 12.0}, {cx - 8.0, cy + 8.0}, 1.8, 1.8);
    c.Part(g, R::kGold, 8);
  } else if (kind == "Magic") {
    m.Circle({double(cx), double(cy)}, 9);
    c.Part(m, R::kPurple, lit ? 9 : 7);
    c.Set(cx - 3, cy - 3, pal.NearWhite());
    c.Set(cx - 2, cy - 4, pal.NearWhite());
    // Eight sparks, 45 degrees apart, at radius 13 around the orb of radius 9. For i = 1 the
    // offset rounds from 9.19 to 9 on both axes.
    for (int i = 0; i < 8; ++i) {
      double a = i * kPi / 4;
      c.Set(cx + static_cast<int>(std::lround(13 * std::cos(a))),
            cy + static_cast<int>(std::lround(13 * std::sin(a))), pal.Shade(R::kPurple, 11));
    }
  } else {
    m.Polygon({{cx - 2.0, cy + 3.0}, {cx + 11.0, cy - 10.0}, {cx + 3.0, cy + 5.0}});
    c.Part(m, R::kSteel, lit ? 12 : 10);
    Mask g(c.Width(), c.Height());
    g.Capsule({cx - 5.0, cy + 1.0}, {cx + 1.0, cy + 7.0}, 1.5, 1.5);
    g.Capsule({cx - 8.0, cy + 10.0}, {cx - 2.0, cy + 4.0}, 2, 2);
    c.Part(g, R::kPurple, 6);
  }
}

// Names other than Sword and Magic get the knife, both here and in Emblem, so picture and label
// agree. The emblem is centred on column 22 and its magic sparks reach column 35, which is why the
// label box begins at 36. The box ends 4 pixels before the right edge.
void CategoryButton(Canvas& c, int k, const std::string& name) {
  const bool lit = k == 1;
  Plate(c, 1, 1, c.Width() - 3, c.Height() - 3, lit);
  Emblem(c, name, 22, 19, lit);
  std::string label = name == "Sword" ? "SWORD" : name == "Magic" ? "MAGIC" : "KNIFE";
  if (lit)
    Text(c, label, 3, 36, 0, c.Width() - 40, c.Height(), R::kRed, 1, 4,
         ArtPalette::Get().Shade(R::kGold, 11));
  else
    Text(c, label, 3, 36, 0, c.Width() - 40, c.Height(), R::kGold, 6, 11);
}

// An arrow button; dir +1 points right, -1 left.
void Arrow(Canvas& c, int k, int dir) {
  const bool lit = k == 1;
  Plate(c, 1, 1, c.Width() - 3, c.Height() - 3, lit);
  Mask m(c.Width(), c.Height());
  const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
  // The tip lies 8 pixels from the centre towards dir and the base 7 pixels behind it, so the
  // triangle is 15 wide and 22 tall.
  m.Polygon({{cx - 7 * dir, cy - 11}, {cx + 8 * dir, cy}, {cx - 7 * dir, cy + 11}});
  if (dir < 0) {
    // The left arrow's polygon runs the other way round; fill it the same.
    m = Mask(c.Width(), c.Height());
    m.Polygon({{cx + 7, cy - 11}, {cx + 7, cy + 11}, {cx - 8, cy}});
  }
  c.Outline(m, lit ? ArtPalette::Get().Shade(R::kGold, 11) : ArtPalette::Get().Ink());
  c.Shaded(m, lit ? R::kRed : R::kGold, lit ? 3 : 9);
}

void Star(Canvas& c, bool full) {
  const ArtPalette& pal = ArtPalette::Get();
  std::vector<Pt> points;
  for (int i = 0; i < 10; ++i) {
    // Corners alternate between tips at radius 9.8 and notches at 4.2, 36 degrees apart. Since y
    // grows downwards, starting at -kPi / 2 puts the first tip straight up, at (10.5, 1.2).
    double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 4.2 : 9.8;
    points.push_back({10.5 + r * std::cos(a), 11.0 + r * std::sin(a)});
  }
  Mask m(c.Width(), c.Height());
  m.Polygon(points);
  if (full) {
    c.Outline(m, pal.Shade(R::kGold, 1));
    c.Shaded(m, R::kGold, 8, 3, 3);
    c.Set(8, 8, pal.NearWhite());
  } else {
    Mask inner(c.Width(), c.Height());
    inner.Polygon(points);
    // The loop clears pixels in this copy while it tests m. Clearing m itself would change the
    // neighbours of pixels still to be tested.
    Mask edge = m;
    // Only a rim: the inside is hollowed out.
    for (int j = 0; j < c.Height(); ++j)
      for (int i = 0; i < c.Width(); ++i)
        if (m.Get(i - 1, j) && m.Get(i + 1, j) && m.Get(i, j - 1) && m.Get(i, j + 1)) edge.Set(i, j, false);
    // The whole star is filled first and the rim goes over it last, so shade 3 remains only in the
    // middle.
    c.Flat(m, pal.Shade(R::kStone, 3));
    c.Outline(m, pal.Shade(R::kStone, 9));
    c.Flat(edge, pal.Shade(R::kStone, 6));
  }
}

// The title: "Varnel" in large gilded letters over a drawn sword, and below
// it the caption that invites the player in.
void Title(Canvas& c, int k) {
  const bool lit = k == 1;
  const ArtPalette& pal = ArtPalette::Get();
  // The sword behind the name.
  Mask blade(c.Width(), c.Height());
  blade.Polygon({{40, 40}, {318, 36}, {336, 40}, {318, 44}, {40, 44}});
  c.Part(blade, R::kSteel, 9);
  c.Line({42, 39}, {318, 37}, pal.Shade(R::kSteel, 13));
  Mask guard(c.Width(), c.Height());
  guard.Capsule({36, 27}, {36, 57}, 3, 3);
  guard.Circle({14, 42}, 5);
  c.Part(guard, R::kGold, 8);
  Mask grip(c.Width(), c.Height());
  grip.Capsule({18, 42}, {33, 42}, 3, 3);
  c.Part(grip, R::kLeather, 5);
  // The name, large.
  Mask name(c.Width(), c.Height());
  PixelFont::DrawCentered(name, "VARNEL", 7, 0, 2, c.Width(), 66);
  Mask shadow(c.Width(), c.Height());
  for (int j = 0; j < c.Height(); ++j)
    for (int i = 0; i < c.Width(); ++i)
      if (name.Get(i - 3, j - 3)) shadow.Set(i, j);
  // The shadow lies 3 pixels right and down of the name. It is painted before the outline and the
  // letters so that both cover it.
  c.Flat(shadow, pal.Ink());
  c.Outline(name, pal.Shade(R::kRed, 1));
  for (int j = 0; j < c.Height(); ++j)
    for (int i = 0; i < c.Width(); ++i) {
      if (!name.Get(i, j)) continue;
      // 49 is the height of the letters, 7 font rows at scale 7, so t goes roughly from 0 to 1
      // down the name. The shade falls faster once t reaches 0.45: t = 0.25 gives 11 - 2 = 9 and t
      // = 0.8 gives 8 - 3 = 5.
      double t = (j - 12) / 49.0;
      int shade = t < 0.45 ? 11 - static_cast<int>(t * 8) : 8 - static_cast<int>((t - 0.45) * 9);
      // Pixels with no letter above or to the left of them take the top shade, which lights each
      // stroke from the upper left.
      if (!name.Get(i, j - 1) || !name.Get(i - 1, j)) shade = 11;
      c.Set(i, j, pal.Shade(R::kGold, shade));
    }
  // The caption on a plate.
  Plate(c, 70, 72, 210, 24, lit);
  if (lit)
    Text(c, "CLICK TO START", 2, 70, 72, 210, 25, R::kRed, 1, 4, pal.Shade(R::kGold, 11));
  else
    Text(c, "CLICK TO START", 2, 70, 72, 210, 25, R::kGold, 6, 11);
  if (lit) {
    // Sparkles on the blade when the mouse is on the title.
    const Pt glints[] = {{316, 38}, {60, 40}, {250, 70}};
    for (Pt g : glints) {
      // Each glint is a cross with arms of 4 pixels, fading from shade 9 in the centre to 5 at the
      // tips.
      for (int i = -4; i <= 4; ++i) {
        c.Set(int(g.x) + i, int(g.y), pal.Shade(R::kHoly, 9 - std::abs(i)));
        c.Set(int(g.x), int(g.y) + i, pal.Shade(R::kHoly, 9 - std::abs(i)));
      }
    }
  }
}

// The result banners: a ribbon with the outcome in gold.
void Banner(Canvas& c, const std::string& text, int scale, R ribbon) {
  const ArtPalette& pal = ArtPalette::Get();
  const int w = c.Width(), h = c.Height();
  Mask m(w, h);
  // The two tails, each notched at half height, go down first in a lower shade. The band then
  // covers the inner four columns of each, 10 to 13 on the left, so it seems to lie in front.
  m.Polygon({{0, 3}, {14, 3}, {14, h - 4.0}, {0, h - 4.0}, {7, h / 2.0}});
  m.Polygon({{double(w), 3}, {w - 14.0, 3}, {w - 14.0, h - 4.0}, {double(w), h - 4.0}, {w - 7.0, h / 2.0}});
  c.Part(m, ribbon, 3);
  Mask band(w, h);
  band.Rect(10, 1, w - 20, h - 3);
  c.Part(band, ribbon, 6);
  for (int i = 11; i < w - 11; ++i)
    c.Set(i, 3, pal.Shade(R::kGold, 8)), c.Set(i, h - 4, pal.Shade(R::kGold, 6));
  Text(c, text, scale, 0, 0, w, h, R::kGold, 6, 11, -1, true);
}

}  // namespace

// NormalBack goes to StageArt as a whole picture, before any cells are made. A name with no branch
// below leaves its patterns filled with the key colour.
void MenuArt::Paint(Picture& picture) {
  const std::string name = picture.entry.name;
  if (name == "NormalBack") return StageArt::Paint(picture);
  PictureBook::PaintPatterns(picture, [&](Canvas& c, int k) {
    if (name == "Single")
      Title(c, k);
    else if (name == "Config")
      TextButton(c, k, "CONFIG", 2);
    else if (name == "end")
      TextButton(c, k, "EXIT", 2);
    else if (name == "Back")
      TextButton(c, k, "BACK", 2);
    else if (name == "Start")
      TextButton(c, k, "START", 3);
    else if (name == "IP")
      TextButton(c, k, "IP", 2);
    else if (name == "katana")
      TextButton(c, k, "KATANA", 2);
    else if (name == "Multi") {
      // The empty label leaves just the plate. The two texts then go on it in boxes that do not
      // overlap: rows 10 to 69 for VS and 70 to 99 for MULTI.
      TextButton(c, k, "", 2);
      const int outline = k ? ArtPalette::Get().Shade(R::kGold, 11) : -1;
      Text(c, "VS", 5, 0, 10, c.Width(), 60, k ? R::kRed : R::kGold, k ? 1 : 6, k ? 4 : 11, outline);
      Text(c, "MULTI", 2, 0, 70, c.Width(), 30, k ? R::kRed : R::kGold, k ? 1 : 6, k ? 4 : 11, outline);
    } else if (name == "AllowLeft")
      Arrow(c, k, +1);  // the "next" button, right of the picture
    else if (name == "AllowRight")
      Arrow(c, k, -1);  // the "previous" button, left of it
    else if (name == "Sword" || name == "Magic" || name == "Knife")
      CategoryButton(c, k, name);
    else if (name == "FullStar")
      Star(c, true);
    else if (name == "ZeroStar")
      Star(c, false);
    else if (name == "P1WIN")
      Banner(c, "PLAYER 1 WINS!", 3, R::kBlue);
    else if (name == "P2WIN")
      Banner(c, "PLAYER 2 WINS!", 3, R::kRed);
    else if (name == "DRAW") {
      // The key here is white: the ribbon must not use it, and does not.
      Banner(c, "DRAW", 4, R::kStone);
    }
  });
}

}  // namespace varnel::artgen
