#pragma once

#include "Mask.h"

namespace varnel::artgen {

// Where the hands and the sword's grip lie in their pictures. The same arm
// and sword patterns are combined at many different offsets over the poses
// of both players, so no single choice puts every hand exactly on the grip;
// the solver finds the points that keep hands and grip together best over
// all poses, weighted by how many frames each pose is shown. Points are in
// player 1's picture coordinates.
struct GripLayout {
  Pt hand[2][6];         // [0] RHand, [1] LHand, by arm pose
  Pt grip[7];            // grip centre of each sword pose
  Pt gripDir[7];         // unit vector from the grip toward the blade's tip
  Pt armOffset[2][6];    // the offset each arm pose is most often drawn at
  Pt shoulderAnchor[2];  // shoulder joint relative to the fighter's anchor
};

class GripSolver {
 public:
  static const GripLayout& Layout();
};

}  // namespace varnel::artgen
