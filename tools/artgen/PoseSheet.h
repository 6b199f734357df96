#pragma once

#include <string>
#include <vector>

#include "Picture.h"
#include "PoseTable.h"
#include "Sheet.h"

namespace varnel::artgen {

// Renders every pose of both fighters, assembled from the generated body
// parts exactly as the fighter code places them, one labelled cell a pose.
class PoseSheet {
 public:
  static bool Write(const std::string& path);
  // Draws one pose with the fighter's anchor at (ax, ay) on the sheet.
  static void DrawPose(Sheet& sheet, const std::vector<Picture>& book, const Pose& pose, int ax, int ay);
};

}  // namespace varnel::artgen
