#include "GripSolver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "PoseTable.h"

namespace varnel::artgen {
namespace {

constexpr int kArmW = 76, kArmH = 70, kSwordW = 80, kSwordH = 80;
constexpr double kPi = 3.14159265358979;

// Blade direction of each sword pose (degrees, screen y down) and the grip
// centre we would pick with no pose to satisfy: the en-garde guard, the low
// guard, the blade over the shoulder, level, low slash, raised, diving.
const double kAngle[7] = {-55, 38, 205, 0, 25, -86, 76};
const Pt kGripHint[7] = {{10, 68}, {14, 10}, {66, 42}, {12, 28}, {10, 30}, {38, 70}, {22, 8}};

struct Hold {
  int arm, armPose, swordPose;
  Pt armOffset, swordOffset;  // in player 1's frame
  double weight;
};

// Player 2 draws mirrored pictures; in player 1's frame a part drawn at x
// with width w sits at -x - w.
Pt Equivalent(const Pose& pose, const PartPose& part, int width) {
  return pose.player == 1 ? Pt{double(part.x), double(part.y)} : Pt{double(-part.x - width), double(part.y)};
}

// Solves (A) p = b for a symmetric 2x2 A.
Pt Solve(double a, double b, double d, Pt rhs) {
  double det = a * d - b * b;
  return {(d * rhs.x - b * rhs.y) / det, (a * rhs.y - b * rhs.x) / det};
}

GripLayout Compute() {
  GripLayout out{};
  out.shoulderAnchor[0] = {-1, 31};
  out.shoulderAnchor[1] = {3, 32};
  for (int k = 0; k < 7; ++k) {
    out.gripDir[k] = {std::cos(kAngle[k] * kPi / 180), std::sin(kAngle[k] * kPi / 180)};
    out.grip[k] = kGripHint[k];
  }
  std::vector<Hold> holds;
  std::map<std::pair<int, int>, std::map<std::pair<int, int>, double>> offsetUse;
  for (const Pose& pose : PoseTable::All()) {
    if (pose.knife || pose.fallen) continue;
    const PartPose* arms[2] = {&pose.rightHand, &pose.leftHand};
    const bool grips[2] = {pose.rightGrips, pose.leftGrips};
    for (int a = 0; a < 2; ++a) {
      Pt off = Equivalent(pose, *arms[a], kArmW);
      offsetUse[{a, arms[a]->pose}][{int(off.x), int(off.y)}] += pose.frames;
      if (!grips[a] || !pose.weapon.visible) continue;
      holds.push_back({a, arms[a]->pose, pose.weapon.pose, off, Equivalent(pose, pose.weapon, kSwordW),
                       double(pose.frames)});
    }
  }
  // Start every hand where its grip would put it in its first pose.
  bool seen[2][6] = {};
  for (const Hold& h : holds)
    if (!seen[h.arm][h.armPose]) {
      out.hand[h.arm][h.armPose] = h.swordOffset + out.grip[h.swordPose] - h.armOffset;
      seen[h.arm][h.armPose] = true;
    }

  // The two hands sit side by side on the grip, the far hand nearer the guard.
  auto handShift = [&](int arm, int swordPose) { return out.gripDir[swordPose] * (arm == 0 ? 2.5 : -2.5); };
  // Along the grip a hand may slide; across it, it may not.
  auto metric = [&](int swordPose, double& a, double& b, double& d) {
    Pt u = out.gripDir[swordPose];
    Pt n{-u.y, u.x};
    const double along = 0.2;
    a = n.x * n.x + along * u.x * u.x;
    b = n.x * n.y + along * u.x * u.y;
    d = n.y * n.y + along * u.y * u.y;
  };
  const double gripPrior = 0.4, handPrior = 0.02;
  for (int iteration = 0; iteration < 200; ++iteration) {
    for (int k = 0; k < 7; ++k) {
      double a = gripPrior, b = 0, d = gripPrior;
      Pt rhs = kGripHint[k] * gripPrior;
      double ma, mb, md;
      metric(k, ma, mb, md);
      for (const Hold& h : holds) {
        if (h.swordPose != k) continue;
        Pt t = h.armOffset + out.hand[h.arm][h.armPose] - h.swordOffset - handShift(h.arm, k);
        a += h.weight * ma, b += h.weight * mb, d += h.weight * md;
        rhs = rhs + Pt{ma * t.x + mb * t.y, mb * t.x + md * t.y} * h.weight;
      }
      out.grip[k] = Solve(a, b, d, rhs);
    }
    for (int arm = 0; arm < 2; ++arm)
      for (int k = 0; k < 6; ++k) {
        if (!seen[arm][k]) continue;
        double a = handPrior, b = 0, d = handPrior;
        Pt rhs = out.hand[arm][k] * handPrior;
        for (const Hold& h : holds) {
          if (h.arm != arm || h.armPose != k) continue;
          double ma, mb, md;
          metric(h.swordPose, ma, mb, md);
          Pt t = h.swordOffset + out.grip[h.swordPose] + handShift(arm, h.swordPose) - h.armOffset;
          a += h.weight * ma, b += h.weight * mb, d += h.weight * md;
          rhs = rhs + Pt{ma * t.x + mb * t.y, mb * t.x + md * t.y} * h.weight;
        }
        out.hand[arm][k] = Solve(a, b, d, rhs);
      }
  }
  // Keep every point inside its picture with room for the fist and pommel.
  for (int k = 0; k < 7; ++k) {
    out.grip[k].x = std::clamp(out.grip[k].x, 4.0, kSwordW - 5.0);
    out.grip[k].y = std::clamp(out.grip[k].y, 4.0, kSwordH - 5.0);
  }
  for (int arm = 0; arm < 2; ++arm)
    for (int k = 0; k < 6; ++k) {
      // An arm pose never seen holding (the left arm raised in no pose) hangs
      // at the standing hand.
      if (!seen[arm][k]) out.hand[arm][k] = out.hand[arm][0];
      out.hand[arm][k].x = std::clamp(out.hand[arm][k].x, 5.0, kArmW - 5.0);
      out.hand[arm][k].y = std::clamp(out.hand[arm][k].y, 4.0, kArmH - 5.0);
      // The offset the pose is drawn at most decides where its shoulder is.
      double best = -1;
      for (const auto& [off, w] : offsetUse[{arm, k}])
        if (w > best) best = w, out.armOffset[arm][k] = {double(off.first), double(off.second)};
      if (best < 0) out.armOffset[arm][k] = out.armOffset[arm][0];
    }
  return out;
}

}  // namespace

const GripLayout& GripSolver::Layout() {
  static const GripLayout layout = Compute();
  return layout;
}

}  // namespace varnel::artgen
