#pragma once

#include <string>

namespace varnel::artgen {

// Writes every generated asset file below a folder, in the layout of data/:
// pictures/<List>/<NN>_<Name>.bmp, sounds/<N>_<Name>.wav and music/2.ptcop.
class AssetWriter {
 public:
  static bool WriteAll(const std::string& outDir);
};

}  // namespace varnel::artgen
