#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace varnel::assets {

// A file of data/ built into the executable, under its path below data/.
struct EmbeddedFile {
  const char* path;
  const unsigned char* bytes;
  size_t size;
};

// Generated at build time; ends with an entry whose path is null.
extern const EmbeddedFile kEmbeddedFiles[];

// The bytes of an embedded file, or an empty span when it is not built in.
std::span<const uint8_t> FindEmbedded(const std::string& path);

}  // namespace varnel::assets
