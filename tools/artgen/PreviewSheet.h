#pragma once

#include <string>

namespace varnel::artgen {

// Lays out every picture of every list at 1x on a grey page, labelled with
// its list, index and name, with the pattern cells outlined.
class PreviewSheet {
 public:
  static bool Write(const std::string& path);
};

}  // namespace varnel::artgen
