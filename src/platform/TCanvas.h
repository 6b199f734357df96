#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/FontBackend.h"
#include "platform/Surface.h"

namespace varnel {

// The back surface's drawing canvas for rectangles and text. It is taken
// fresh from the display each time (default pen, brush and font) and must be
// released before pictures are drawn again or the frame is presented.
class TCanvas {
 public:
  enum class TBrushStyle { bsSolid, bsClear };
  struct TPen {
    varnel::Color Color{0, 0, 0};
  };
  struct TBrush {
    varnel::Color Color{255, 255, 255};
    TBrushStyle Style = TBrushStyle::bsSolid;
  };
  struct TFont {
    std::string Name = "ＭＳ Ｐゴシック";
    int Size = 9;  // points at 96 dpi
    varnel::Color Color{0, 0, 0};
    bool Bold = false;
    int PixelSize() const { return (Size * 96 + 36) / 72; }
  };

  TCanvas(Surface& surface, platform::FontBackend* fonts) : surface_(&surface), fonts_(fonts) {}

  TPen Pen;
  TBrush Brush;
  TFont Font;

  // Fills with the brush (unless clear) and outlines with the pen; the right
  // and bottom edges are left out. Corners given the wrong way round are
  // swapped, as the system's own rectangle call does.
  void Rectangle(int x1, int y1, int x2, int y2);
  // Text with its top-left corner at (x, y); a solid brush paints its box.
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);

  void Release() { released_ = true; }
  bool Released() const { return released_; }

 private:
  platform::FontSpec Spec() const { return platform::FontSpec{Font.Name, Font.PixelSize(), Font.Bold}; }

  Surface* surface_;
  platform::FontBackend* fonts_;
  bool released_ = false;
};

}  // namespace varnel
