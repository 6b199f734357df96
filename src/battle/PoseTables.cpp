#include "battle/PoseTables.h"

namespace varnel {

// Player 2 stands as player 1's mirror image, so its offsets are its own
// rather than negated copies: the pictures are not centred on the anchor.
const StandingPose kStandingPoses[2] = {
    {.weapon = {28, 10, 0},
     .knife = {-10, 45, 0},
     .body = {-11, 22, 0},
     .head = {-18, -25, 0},
     .lHand = {-5, 30, 0},
     .rHand = {-5, 16, 0},
     .lLeg = {-28, 85, 0},
     .rLeg = {5, 85, 0}},
    {.weapon = {-103, 10, 0},
     .knife = {-55, 45, 0},
     .body = {-12, 22, 0},
     .head = {-19, -25, 0},
     .lHand = {-70, 30, 0},
     .rHand = {-70, 16, 0},
     .lLeg = {-15, 85, 0},
     .rLeg = {-50, 85, 0}},
};

const LegPose kLegPoses[2][3] = {
    {
        {.lLeg = {-30, 83, 0}, .rLeg = {0, 85, 2}},
        {.lLeg = {-35, 82, 2}, .rLeg = {5, 85, 1}},
        {.lLeg = {-18, 82, 1}, .rLeg = {3, 85, 1}},
    },
    {
        {.lLeg = {-15, 85, 0}, .rLeg = {-50, 85, 2}},
        {.lLeg = {-7, 85, 2}, .rLeg = {-50, 85, 1}},
        {.lLeg = {-25, 82, 1}, .rLeg = {-50, 85, 1}},
    },
};

}  // namespace varnel
