#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace varnel::replay {

enum class WriteResult { kWritten, kExists, kFailed };

// Writes a whole file so that no reader ever sees part of it: the bytes go
// to a temporary file in the same folder, are flushed to the disk, and the
// temporary file is then renamed to path. Without `replace` an existing
// path is left alone (kExists). On failure nothing is left behind and
// *error says what failed and why.
WriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, bool replace,
                                std::string* error);

// Writes all bytes to an open file, through short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes, std::string* error);

}  // namespace varnel::replay
