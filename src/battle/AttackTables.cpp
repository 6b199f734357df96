/*
 * Holds the timelines that the frame functions in AttackFrames.cpp play back, one phase list per
 * fighter. Each frame they apply the first phase whose range contains the frame number, so ranges
 * must not overlap, and a frame in no range keeps the standing pose. The slash's frames and the
 * attack's length are kept apart from the phases, in the records at the end, and must be changed
 * together with them.
 */
#include "battle/AttackTables.h"

namespace varnel {

namespace {

// Poses are player 1's numbers for both fighters: on a strip of 7 patterns, pose 1 shows pattern 5
// for player 2.
constexpr AttackPose At(int pose, double x, double y) {
  return {true, x, y, pose};
}
constexpr AttackPose kStay{};
constexpr int kNoChange = -1;

// Player 2's offsets are its own, not negated copies of player 1's: the
// pictures are not centred on the anchor. Some phases differ outright.

constexpr AttackPhase kNeutral1[] = {
    {1, 13, At(1, 20, 70), kStay, kStay, kNoChange},
    {14, 22, At(4, 51, 10), At(2, -5, 23), At(2, -5, 27), kNoChange},
    {23, 30, At(3, 48, 15), At(2, -5, 23), At(2, -5, 28), 0},
    {31, 38, At(2, -35, 0), At(1, -5, 20), At(1, -5, 30), kNoChange},
    {39, 40, At(4, 51, 10), At(2, -5, 23), At(2, -5, 27), 0},
};
constexpr AttackPhase kNeutral2[] = {
    {1, 13, At(1, -100, 70), kStay, kStay, kNoChange},
    {14, 22, At(4, -120, 8), At(2, -70, 23), At(2, -70, 27), kNoChange},
    {23, 30, At(3, -128, 15), At(2, -70, 23), At(2, -70, 28), 1},
    {31, 38, At(2, -45, 0), At(1, -70, 20), At(1, -70, 30), kNoChange},
    {39, 40, At(3, -103, 52), At(0, -70, 19), kStay, kNoChange},
};

// No phase switches the slash's pattern, as the NU picture has just one.
constexpr AttackPhase kUp1[] = {
    {1, 10, At(2, -65, -20), At(3, -5, 3), kStay, kNoChange},
    {11, 14, At(5, 8, -80), At(4, 0, -11), kStay, kNoChange},
    {15, 19, At(0, 33, -80), At(4, -5, -10), kStay, kNoChange},
    {20, 29, At(3, 55, -18), At(5, 0, 10), kStay, kNoChange},
};
constexpr AttackPhase kUp2[] = {
    {1, 10, At(2, -15, -20), At(3, -75, 3), kStay, kNoChange},
    {11, 14, At(5, -82, -80), At(4, -70, -11), kStay, kNoChange},
    {15, 19, At(0, -110, -80), At(4, -70, -10), kStay, kNoChange},
    {20, 29, At(3, -125, -18), At(5, -70, 10), kStay, kNoChange},
};

constexpr AttackPhase kDown1[] = {
    {1, 20, At(2, -35, 0), At(1, -5, 20), At(1, -5, 30), kNoChange},
    {21, 27, At(3, 48, 15), At(2, -5, 23), At(2, -5, 28), kNoChange},
    {28, 35, At(4, 51, 10), At(2, -5, 23), At(2, -5, 27), 0},
    {36, 52, At(1, 20, 70), kStay, kStay, kNoChange},
    {53, 54, At(3, 28, 52), At(0, -5, 19), kStay, kNoChange},
};
constexpr AttackPhase kDown2[] = {
    {1, 20, At(2, -45, 0), At(1, -70, 20), At(1, -70, 30), kNoChange},
    {21, 27, At(3, -128, 15), At(2, -70, 23), At(2, -70, 28), kNoChange},
    {28, 35, At(4, -120, 8), At(2, -70, 23), At(2, -70, 27), 1},
    {36, 52, At(1, -100, 70), kStay, kStay, kNoChange},
    {53, 54, At(3, -103, 52), At(0, -70, 19), kStay, kNoChange},
};

// Frame 10 needs no phase: landing sets the count to 10 and the next call raises it to 11 before
// looking one up. In frame 9 diveWeapon poses the weapon while the fighter is above the ground.
constexpr AttackPhase kAir1[] = {
    {1, 3, At(3, 20, 55), kStay, kStay, kNoChange},   {4, 8, At(1, 20, 70), kStay, kStay, kNoChange},
    {11, 30, At(6, 13, 75), kStay, kStay, kNoChange}, {32, 34, At(4, 28, 35), kStay, kStay, kNoChange},
    {35, 37, At(3, 28, 53), kStay, kStay, kNoChange},
};
constexpr AttackPhase kAir2[] = {
    {1, 3, At(3, -100, 50), kStay, kStay, kNoChange},   {4, 8, At(1, -105, 80), kStay, kStay, kNoChange},
    {11, 30, At(6, -95, 75), kStay, kStay, kNoChange},  {32, 34, At(4, -103, 35), kStay, kStay, kNoChange},
    {35, 37, At(3, -103, 53), kStay, kStay, kNoChange},
};

}  // namespace

// Each slash must be killed before its attack ends, also for the smallest FSize, 5: neutral then
// ends in frame 29 + 3 × 5 = 44, after the kill in 41.
const GroundAttack kNeutralAttack = {15, 41, 29, 3, {1, 0}, {kNeutral1, kNeutral2}};
const GroundAttack kUpAttack = {15, 30, 22, 2, {2, 3}, {kUp1, kUp2}};
const GroundAttack kDownAttack = {21, 55, 39, 4, {4, 5}, {kDown1, kDown2}};

const AirAttack kAirAttack = {9, 9, 31, 13, 6, 3, {6, 7}, {At(6, 13, 75), At(6, -95, 75)}, {kAir1, kAir2}};

// At FSize 5 the stab ends in frame 11 + 5 × 5 = 36, five after its slash is killed.
const KnifeAttack kKnifeAttack = {10, 11, 30, 31, 11, 5, {10, 11}, {5, -70}};

}  // namespace varnel
