/*
 * Draws one page for judging the art by eye and saves it as a PNG. Write builds the picture book
 * and runs a single layout routine twice, first without a sheet to learn how tall the catalogue
 * gets, then with one to draw it. Scenes fills the space left below with four mock game screens,
 * looking pictures up by list and name and taking fighters from the pose table. Both halves read
 * the same book, so the page shows one build of the art.
 */
#include "PreviewSheet.h"

#include <algorithm>

#include "platform/PngWriter.h"
#include "PictureBook.h"
#include "PoseSheet.h"
#include "PoseTable.h"
#include "Sheet.h"

namespace varnel::artgen {
namespace {

// The four screens put together from the pictures at the places the game
// draws them, to judge the art in context: title, loadout, a bout (with the
// status bars and a stand-in for the status text) and a result.
void Scenes(Sheet& sheet, const std::vector<Picture>& book, int x0, int y0) {
  auto sys = [&](const char* name) -> const Picture& { return PictureBook::Find(book, "SystemList", name); };
  // Screens sit in a two by two grid of 640x480 frames, 10 pixels apart, so index 3 starts at x0 +
  // 650, y0 + 490. The call also moves x and y and blacks out the frame, so it must come before
  // that screen's pictures.
  auto frame = [&](int i, int& x, int& y) {
    x = x0 + (i % 2) * 650;
    y = y0 + (i / 2) * 490;
    sheet.FillRect(x, y, 640, 480, 0x000000);
  };
  int x, y;
  frame(0, x, y);
  sheet.Pattern(sys("Single"), 1, false, x + 8, y + 100);
  sheet.Pattern(sys("Config"), 0, false, x + 133, y + 350);
  sheet.Pattern(sys("end"), 0, false, x, y + 450);

  frame(1, x, y);
  sheet.Pattern(sys("Start"), 0, false, x + 252, y + 435);
  sheet.Pattern(sys("Back"), 0, false, x, y + 450);
  sheet.Pattern(sys("AllowRight"), 0, false, x + 200, y + 156);
  sheet.Pattern(sys("AllowLeft"), 1, false, x + 415, y + 156);
  sheet.Pattern(sys("Sword"), 1, false, x + 40, y + 20);
  sheet.Pattern(sys("Magic"), 0, false, x + 240, y + 20);
  sheet.Pattern(sys("Knife"), 0, false, x + 440, y + 20);
  sheet.Whole(PictureBook::Find(book, "WeaponList", "Sword1"), x + 243, y + 100);
  sheet.Text("DURANDAL", x + 100, y + 254, 0xFFFFFF, 2);
  sheet.Text("SIZE", x + 100, y + 294, 0xFFFFFF, 2);
  sheet.Text("POWER", x + 100, y + 334, 0xFFFFFF, 2);
  for (int i = 1; i <= 5; ++i) {
    sheet.Whole(sys(i <= 3 ? "FullStar" : "ZeroStar"), x + 180 + 25 * i, y + 292);
    sheet.Whole(sys(i <= 3 ? "FullStar" : "ZeroStar"), x + 180 + 25 * i, y + 332);
  }

  frame(2, x, y);
  sheet.Whole(sys("NormalBack"), x, y);
  std::vector<Pose> p1 = PoseTable::ForPlayer(1), p2 = PoseTable::ForPlayer(2);
  PoseSheet::DrawPose(sheet, book, p2[0], x + 540, y + 297);
  for (const Pose& p : p1)
    if (p.name == "neutral 15-22") PoseSheet::DrawPose(sheet, book, p, x + 300, y + 297);
  sheet.FillRect(x + 640 - 200, y, 200, 30, 0xFF0000);
  sheet.FillRect(x, y, 250, 30, 0x0000FF);
  sheet.Text("DURANDAL P:3 S:3", x, y + 37, 0x000000, 2);
  sheet.Text("DURANDAL P:3 S:3", x + 640 - 190, y + 37, 0x000000, 2);

  frame(3, x, y);
  sheet.Whole(sys("NormalBack"), x, y);
  sheet.Whole(sys("P1WIN"), x + 163, y + 200);
  sheet.Whole(sys("DRAW"), x + 256, y + 260);
}

}  // namespace

bool PreviewSheet::Write(const std::string& path) {
  const std::vector<Picture> book = PictureBook::Build();
  const int pageW = 1400, margin = 10;
  // First pass finds the page height, the second draws: simple shelf packing.
  auto layout = [&](Sheet* sheet) {
    int x = margin, y = margin, shelf = 0;
    for (const Picture& p : book) {
      int w = std::max(p.entry.width, 120), h = p.entry.height + 12;
      // With 1390 as the right limit, two 640-wide pictures start at 10 and 660; a third would
      // start at 1310 and run past it, so it opens a new shelf below the tallest item of the
      // current one.
      if (x + w > pageW - margin) x = margin, y += shelf + margin, shelf = 0;
      if (sheet) {
        // Dropping the last four characters turns SystemList into System.
        sheet->Text(p.list.substr(0, p.list.size() - 4) + " " + std::to_string(p.index) + " " + p.entry.name,
                    x, y, 0xFFFFFF);
        sheet->Whole(p, x, y + 12);
        for (int k = 0; k < p.entry.patterns && p.entry.patterns > 1; ++k)
          sheet->Frame(x + p.PatternX(k), y + 12 + p.PatternY(k), p.PatternWidth(), p.PatternHeight(),
                       0x70FF70);
      }
      x += w + margin;
      shelf = std::max(shelf, h);
    }
    return y + shelf + margin;
  };
  int height = layout(nullptr);
  // The extra 990 rows hold two scene rows of 490 and a 10 pixel margin.
  Sheet sheet(pageW, height + 990, 0x808488);
  layout(&sheet);
  Scenes(sheet, book, margin, height);
  return WritePng(path, sheet.Width(), sheet.Height(), sheet.Pixels());
}

}  // namespace varnel::artgen
