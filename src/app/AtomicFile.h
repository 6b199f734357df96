#pragma once

#include <functional>
#include <string>

namespace varnel {

// Replaces a file's content so that a crash at any moment leaves either the
// old file or the new one, never a mix: the text goes to "PATH.tmp" beside
// it, is flushed to the disk, and is renamed over PATH. On failure *error
// says why and the temporary file is removed. `beforeRename` (tests) runs
// between the write and the rename.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error,
                         const std::function<void()>& beforeRename = {});

}  // namespace varnel
