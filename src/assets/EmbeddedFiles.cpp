/*
 * Scans the table linearly for an exact, case-sensitive path match; the first match wins.
 */
#include "assets/EmbeddedFiles.h"

namespace varnel::assets {

std::span<const uint8_t> FindEmbedded(const std::string& path) {
  for (const EmbeddedFile* f = kEmbeddedFiles; f->path; ++f)
    if (path == f->path) return {f->bytes, f->size};
  return {};
}

}  // namespace varnel::assets
