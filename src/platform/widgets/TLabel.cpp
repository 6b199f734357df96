#include "platform/widgets/TLabel.h"

#include <string_view>

#include "platform/widgets/Utf8.h"

namespace varnel::widgets {
namespace {

// Marks that close what came before: a line does not start with one.
bool Closing(std::string_view c) {
  for (std::string_view mark : {"、", "。", "，", "．", "）", "」", "』", "…", "ー", ")", ",", ".", ";", ":"})
    if (c == mark) return true;
  return false;
}

}  // namespace

std::vector<std::string> TLabel::Wrap(platform::FontBackend* fonts, const platform::FontSpec& font,
                                      const std::string& text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t newline = text.find('\n', start);
    size_t stop = newline == std::string::npos ? text.size() : newline;
    if (stop == start) {
      lines.emplace_back();
      ++start;
      continue;
    }
    // The longest run from `start` that fits, at least one character.
    size_t end = NextCodePoint(text, start), space = std::string::npos;
    while (end < stop) {
      size_t next = NextCodePoint(text, end);
      if (fonts->TextWidth(font, text.substr(start, next - start)) > width) break;
      if (text[end] == ' ') space = end;
      end = next;
    }
    if (end < stop) {
      if (space != std::string::npos) {
        end = space;
      } else {
        // Pull the character before into the next line while the next starts with a closing mark.
        while (end > NextCodePoint(text, start) &&
               Closing(std::string_view(text).substr(end, NextCodePoint(text, end) - end)))
          end = PreviousCodePoint(text, end);
      }
    }
    lines.push_back(text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
    if (start == stop && newline != std::string::npos) ++start;
  }
  return lines;
}

void TLabel::PaintSelf(Surface& s, platform::FontBackend* fonts, const Rect& r) {
  // Drawn straight on the parent's face, which shows through around the glyphs.
  if (!WordWrap || !fonts) {
    DrawText(s, fonts, s.Bounds(), r.left, r.top, Font.Spec(), Font.Color, Caption);
    return;
  }
  const platform::FontSpec spec = Font.Spec();
  int y = r.top;
  for (const std::string& line : Wrap(fonts, spec, Caption, Width)) {
    DrawText(s, fonts, s.Bounds(), r.left, y, spec, Font.Color, line);
    y += fonts->TextHeight(spec);
  }
}

}  // namespace varnel::widgets
