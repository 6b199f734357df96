/*
 * Counts each line's bytes plus its newline, so trimming and reserving need no recount.
 */
#include "app/BoutTraceLines.h"

namespace varnel {

void BoutTraceLines::Add(std::string line) {
  bytes_ += line.size() + 1;
  lines_.push_back(std::move(line));
  // The newest line stays even if it alone is over the limit.
  while (bytes_ > kMaxBytes && lines_.size() > 1) {
    bytes_ -= lines_.front().size() + 1;
    lines_.pop_front();
  }
}

std::string BoutTraceLines::Text() const {
  std::string out;
  out.reserve(bytes_);
  for (const std::string& line : lines_) {
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace varnel
