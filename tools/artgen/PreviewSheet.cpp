#include "PreviewSheet.h"

#include <algorithm>

#include "CompactPng.h"
#include "PictureBook.h"
#include "Sheet.h"

namespace varnel::artgen {

bool PreviewSheet::Write(const std::string& path) {
  const std::vector<Picture> book = PictureBook::Build();
  const int pageW = 1400, margin = 10;
  // First pass finds the page height, the second draws: simple shelf packing.
  auto layout = [&](Sheet* sheet) {
    int x = margin, y = margin, shelf = 0;
    for (const Picture& p : book) {
      int w = std::max(p.entry.width, 120), h = p.entry.height + 12;
      if (x + w > pageW - margin) x = margin, y += shelf + margin, shelf = 0;
      if (sheet) {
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
  Sheet sheet(pageW, height, 0x808488);
  layout(&sheet);
  return CompactPng::Write(path, sheet.Width(), sheet.Height(), sheet.Pixels());
}

}  // namespace varnel::artgen
