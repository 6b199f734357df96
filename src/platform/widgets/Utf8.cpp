/*
 * Finds character edges by skipping bytes of the form 10xxxxxx, without checking that the text is
 * valid UTF-8. For a three-byte character at offset 0, next gives 3 and previous from 3 gives 0;
 * both stop at the text's ends.
 */
#include "platform/widgets/Utf8.h"

namespace varnel::widgets {
namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

size_t PreviousCodePoint(const std::string& text, size_t offset) {
  if (offset > text.size()) offset = text.size();
  if (offset == 0) return 0;
  --offset;
  while (offset > 0 && IsContinuation(text[offset])) --offset;
  return offset;
}

size_t NextCodePoint(const std::string& text, size_t offset) {
  if (offset >= text.size()) return text.size();
  ++offset;
  while (offset < text.size() && IsContinuation(text[offset])) ++offset;
  return offset;
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace varnel::widgets
