#include "FighterArt.h"

#include <cmath>
#include <string>

#include "GripSolver.h"
#include "PictureBook.h"

namespace varnel::artgen {
namespace {

using R = ArtPalette::Ramp;

// The fighter's colours: a blue tunic under a steel breastplate, a red scarf
// and headband, grey trousers, brown boots and bracers. The far arm and leg
// are painted two shades darker so the near ones read in front.
constexpr int kSkin = 7, kHair = 4, kTunic = 6, kSteel = 8, kLeather = 5, kScarf = 6, kTrousers = 5,
              kGold = 7;

void Blob(Canvas& c, R ramp, int base, const std::function<void(Mask&)>& shape) {
  Mask m(c.Width(), c.Height());
  shape(m);
  c.Part(m, ramp, base);
}

// Two-bone reach: the elbow (or knee) for a joint chain from a to b with
// segment lengths l1 and l2, bent to the side of bendSign.
Pt Joint(Pt a, Pt b, double l1, double l2, double bendSign) {
  Pt d = b - a;
  double dist = std::hypot(d.x, d.y);
  Pt u = dist > 0 ? d * (1 / dist) : Pt{1, 0};
  if (dist >= l1 + l2) return a + u * (dist * l1 / (l1 + l2));
  double along = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist);
  double up = std::sqrt(std::max(0.0, l1 * l1 - along * along));
  Pt n{-u.y * bendSign, u.x * bendSign};
  return a + u * along + n * up;
}

// ---- Torso -------------------------------------------------------------------
void PaintBody(Canvas& c) {
  Blob(c, R::kBlue, kTunic, [](Mask& m) {
    m.Polygon({{3, 3}, {19, 2}, {22, 12}, {21, 40}, {20, 58}, {22, 68}, {1, 68}, {3, 56}, {2, 38}, {1, 12}});
  });
  // Hem of the tunic's skirt.
  Blob(c, R::kBlue, kTunic - 2, [](Mask& m) { m.Rect(2, 64, 20, 4); });
  Blob(c, R::kSteel, kSteel, [](Mask& m) {
    m.Polygon({{4, 6}, {19, 5}, {22, 14}, {21, 30}, {17, 40}, {6, 41}, {3, 24}});
  });
  // A rib of the breastplate catching the light.
  const ArtPalette& pal = ArtPalette::Get();
  c.Line({16, 9}, {19, 28}, pal.Shade(R::kSteel, 12));
  Blob(c, R::kLeather, kLeather, [](Mask& m) { m.Rect(2, 49, 20, 5); });
  Blob(c, R::kGold, kGold, [](Mask& m) { m.Rect(16, 49, 4, 5); });
  Blob(c, R::kRed, kScarf, [](Mask& m) {
    m.Ellipse({12, 4}, 9, 3.5);
    m.Polygon({{3, 3}, {8, 4}, {4, 14}, {1, 12}});
  });
}

// ---- Head --------------------------------------------------------------------
// Painted 8 pixels higher than it sits, then lowered: the neck must be short,
// the chin just above the torso's top (anchor y 22).
void PaintHeadAt(Canvas& c, bool hurt) {
  const ArtPalette& pal = ArtPalette::Get();
  Blob(c, R::kSkin, kSkin - 1, [](Mask& m) { m.Capsule({17, 34}, {16, 58}, 4.5, 5); });
  // Face in profile, looking right: round skull, jaw and chin forward.
  Blob(c, R::kSkin, kSkin, [](Mask& m) {
    m.Ellipse({18, 21}, 12, 12.5);
    m.Polygon({{12, 26}, {29, 22}, {30, 28}, {27, 34}, {20, 36}, {13, 33}});
    m.Rect(29, 20, 2, 4);  // the nose
  });
  // Hair: swept back with spikes, a tail behind.
  Blob(c, R::kHair, kHair, [](Mask& m) {
    m.Ellipse({15, 15}, 13, 9);
    m.Polygon({{3, 12},
               {10, 3},
               {14, 0},
               {16, 5},
               {22, 1},
               {24, 6},
               {30, 5},
               {28, 11},
               {20, 13},
               {12, 14},
               {10, 26},
               {5, 30}});
    m.Polygon({{4, 18}, {9, 20}, {7, 34}, {2, 40}, {1, 30}});
  });
  // Headband with its ends flying back.
  Blob(c, R::kRed, kScarf, [](Mask& m) {
    m.Polygon({{6, 11}, {30, 10}, {30, 13}, {6, 15}});
    m.Polygon({{7, 12}, {1, 14}, {0, 20}, {4, 17}, {7, 15}});
  });
  Blob(c, R::kSkin, kSkin - 1, [](Mask& m) { m.Ellipse({14, 23}, 2.5, 3); });  // ear
  if (!hurt) {
    c.FillRect(23, 19, 4, 3, pal.NearWhite());
    c.FillRect(25, 19, 2, 3, pal.Ink());
    c.FillRect(22, 17, 6, 1, pal.Shade(R::kHair, 1));
    c.FillRect(25, 30, 3, 1, pal.Shade(R::kSkin, 2));
  } else {
    // Squeezed-shut eye, brow knotted, mouth open in pain, a bead of sweat.
    c.Line({22, 18}, {26, 20}, pal.Ink());
    c.Line({26, 20}, {22, 22}, pal.Ink());
    c.Line({21, 16}, {27, 18}, pal.Shade(R::kHair, 1));
    Blob(c, R::kRed, 2, [](Mask& m) { m.Ellipse({26, 30}, 2.2, 2.6); });
    Blob(c, R::kIce, 9, [](Mask& m) { m.Ellipse({31, 14}, 1.6, 2.4); });
    c.FillRect(20, 24, 3, 1, pal.Shade(R::kRed, 8));
  }
}

void PaintHead(Canvas& c, bool hurt) {
  Canvas head(c.Width(), c.Height() + 8, c.Get(0, 0));
  PaintHeadAt(head, hurt);
  c.BlitRect(head, 0, 0, c.Width(), c.Height(), 0, 8, -1, false);
}

// ---- Arms --------------------------------------------------------------------
// arm 0 is RHand (the far arm, behind the torso), 1 is LHand (in front).
void PaintArm(Canvas& c, int arm, int k) {
  const GripLayout& g = GripSolver::Layout();
  const Pt off = g.armOffset[arm][k];
  const Pt shoulder = g.shoulderAnchor[arm] - off;
  const Pt hand = g.hand[arm][k];
  const Pt elbow = Joint(shoulder, hand, 28, 27, 1);
  const int shade = arm == 0 ? -2 : 0;
  Blob(c, R::kBlue, kTunic + shade, [&](Mask& m) { m.Capsule(shoulder, elbow, 5.5, 4.5); });
  Blob(c, R::kLeather, kLeather + shade, [&](Mask& m) { m.Capsule(elbow, hand, 4.5, 3.8); });
  // The cuff of the bracer.
  Pt cuff = elbow + (hand - elbow) * 0.3;
  Blob(c, R::kLeather, kLeather + 2 + shade, [&](Mask& m) { m.Capsule(elbow, cuff, 4.5, 4.5); });
  Blob(c, R::kSkin, kSkin + shade, [&](Mask& m) { m.Circle(hand, 3.8); });
  Blob(c, R::kSteel, kSteel + shade, [&](Mask& m) { m.Ellipse(shoulder + Pt{0, -1}, 6.5, 5.5); });
}

// ---- Sword -------------------------------------------------------------------
void PaintSword(Canvas& c, int k) {
  const ArtPalette& pal = ArtPalette::Get();
  const GripLayout& g = GripSolver::Layout();
  const Pt grip = g.grip[k], u = g.gripDir[k];
  const Pt n{-u.y, u.x};
  // The longest blade that stays inside the pattern.
  auto inside = [&](Pt p) {
    return p.x >= 1.5 && p.y >= 1.5 && p.x <= c.Width() - 2.5 && p.y <= c.Height() - 2.5;
  };
  double length = 10;
  while (length < 56 && inside(grip + u * (11 + length + 1))) length += 1;
  const Pt base = grip + u * 10, tip = grip + u * (10 + length);
  Blob(c, R::kSteel, 9, [&](Mask& m) {
    m.Polygon({base + n * 2.6, tip - u * 7 + n * 2.2, tip, tip - u * 7 - n * 2.2, base - n * 2.6});
  });
  // The edge glints; the fuller runs down the middle.
  c.Line(base + n * 1.2, tip - u * 6 + n * 1.0, pal.Shade(R::kSteel, 13));
  c.Line(base - n * 0.3 + u * 2, tip - u * 12, pal.Shade(R::kSteel, 6));
  Blob(c, R::kLeather, 4, [&](Mask& m) { m.Capsule(grip - u * 8, grip + u * 7, 2, 2); });
  Blob(c, R::kGold, kGold, [&](Mask& m) {
    m.Capsule(grip + u * 8.5 + n * 7, grip + u * 8.5 - n * 7, 1.8, 1.8);
    m.Circle(grip - u * 9.5, 2.6);
  });
}

// ---- Legs --------------------------------------------------------------------
struct LegJoints {
  Pt hip, knee, ankle, toe;
};

// Near leg (LLeg): standing back leg, the passing leg, the push-off.
const LegJoints kNearLeg[3] = {
    {{29, 4}, {20, 27}, {12, 48}, {22, 54}},
    {{18, 4}, {28, 26}, {20, 46}, {30, 51}},
    {{35, 4}, {24, 27}, {9, 45}, {14, 54}},
};
// Far leg (RLeg): standing front leg, the long stride, the raised step.
const LegJoints kFarLeg[3] = {
    {{4, 4}, {19, 25}, {22, 48}, {34, 54}},
    {{4, 4}, {22, 24}, {33, 45}, {45, 53}},
    {{6, 4}, {26, 18}, {22, 40}, {34, 46}},
};

void PaintLeg(Canvas& c, const LegJoints& j, int shade) {
  Blob(c, R::kMountain, kTrousers + shade, [&](Mask& m) {
    m.Capsule(j.hip, j.knee, 6.5, 5);
    m.Capsule(j.knee, j.ankle + (j.knee - j.ankle) * 0.45, 5, 4.5);
  });
  // Boot: shin guard down to the heel, and the foot toward the toe.
  Pt shinTop = j.ankle + (j.knee - j.ankle) * 0.5;
  Pt heel = j.ankle + (j.ankle - j.toe) * 0.25 + Pt{0, 4};
  Blob(c, R::kLeather, kLeather + shade, [&](Mask& m) {
    m.Capsule(shinTop, j.ankle, 4.8, 4.5);
    m.Polygon({j.ankle + Pt{-4, -2}, j.ankle + Pt{4, -3}, j.toe + Pt{1, -2}, j.toe + Pt{1.5, 1.5},
               heel + Pt{-1, 1.5}});
  });
  Blob(c, R::kSteel, kSteel + shade, [&](Mask& m) { m.Circle(j.knee, 4.2); });
}

// ---- Fallen body ---------------------------------------------------------------
// Lying on its back on the ground (local y 119 is the foot line), the head
// away from the opponent, one knee up, the sword dropped beside it.
void PaintLose(Canvas& c) {
  const ArtPalette& pal = ArtPalette::Get();
  Blob(c, R::kSteel, 7, [](Mask& m) { m.Polygon({{24, 117}, {92, 111}, {93, 114}, {25, 119}}); });
  Blob(c, R::kGold, kGold, [](Mask& m) { m.Capsule({28, 112}, {26, 121}, 1.6, 1.6); });
  Blob(c, R::kMountain, kTrousers - 2, [](Mask& m) { m.Capsule({66, 110}, {84, 93}, 6, 5); });
  Blob(c, R::kLeather, kLeather - 2, [](Mask& m) { m.Capsule({84, 93}, {92, 113}, 4.8, 4.5); });
  Blob(c, R::kLeather, kLeather - 2, [](Mask& m) {
    m.Polygon({{88, 112}, {99, 113}, {99, 118}, {87, 118}});
  });
  Blob(c, R::kBlue, kTunic, [](Mask& m) { m.Polygon({{30, 102}, {66, 104}, {70, 118}, {30, 118}}); });
  Blob(c, R::kSteel, kSteel, [](Mask& m) { m.Polygon({{32, 101}, {54, 102}, {56, 111}, {33, 112}}); });
  Blob(c, R::kLeather, kLeather, [](Mask& m) { m.Rect(56, 104, 5, 14); });
  Blob(c, R::kMountain, kTrousers, [](Mask& m) { m.Capsule({64, 113}, {86, 114}, 6, 5); });
  Blob(c, R::kLeather, kLeather, [](Mask& m) {
    m.Capsule({80, 114}, {90, 114}, 4.6, 4.6);
    m.Polygon({{88, 108}, {92, 108}, {96, 118}, {88, 118}});
  });
  Blob(c, R::kBlue, kTunic, [](Mask& m) { m.Capsule({36, 104}, {46, 92}, 4.5, 4); });
  Blob(c, R::kLeather, kLeather, [](Mask& m) { m.Capsule({46, 92}, {58, 97}, 4, 3.5); });
  Blob(c, R::kSkin, kSkin, [](Mask& m) { m.Circle({59, 97}, 3.8); });
  Blob(c, R::kRed, kScarf, [](Mask& m) { m.Ellipse({30, 106}, 4, 6); });
  Blob(c, R::kHair, kHair, [](Mask& m) {
    m.Ellipse({15, 108}, 12, 10);
    m.Polygon({{4, 112}, {1, 119}, {14, 119}});
  });
  Blob(c, R::kSkin, kSkin, [](Mask& m) { m.Ellipse({18, 103}, 9, 8); });
  Blob(c, R::kRed, kScarf, [](Mask& m) { m.Polygon({{7, 104}, {10, 94}, {13, 95}, {10, 106}}); });
  // Eyes shut, turned up to the sky.
  c.Line({17, 98}, {20, 100}, pal.Ink());
  c.Line({20, 98}, {17, 100}, pal.Ink());
  c.FillRect(21, 104, 3, 1, pal.Shade(R::kSkin, 2));
  // A small cloud of dust where it landed.
  for (int i = 0; i < 5; ++i)
    Blob(c, R::kSand, 9 - i % 3, [&](Mask& m) {
      m.Circle({8.0 + i * 20, 124.0 + (i % 2) * 2}, 3.5 + (i % 2));
    });
}

// ---- Knife hand -------------------------------------------------------------------
// A forearm reaching forward with a reverse-grip-free dagger: sleeve from
// behind the torso, a fist, the guard and a short keen blade.
void PaintAsHand(Canvas& c) {
  const ArtPalette& pal = ArtPalette::Get();
  Blob(c, R::kBlue, kTunic, [](Mask& m) { m.Capsule({2, 6}, {24, 6}, 4.5, 4); });
  Blob(c, R::kLeather, kLeather, [](Mask& m) { m.Capsule({22, 6}, {34, 6}, 4, 3.6); });
  Blob(c, R::kSkin, kSkin, [](Mask& m) { m.Circle({37, 6}, 4); });
  Blob(c, R::kPurple, 5, [](Mask& m) { m.Rect(41, 1, 3, 10); });
  Blob(c, R::kSteel, 10, [](Mask& m) { m.Polygon({{44, 4}, {58, 4.5}, {65, 6}, {58, 8.5}, {44, 8}}); });
  c.Line({45, 5}, {59, 5}, pal.Shade(R::kSteel, 13));
}

}  // namespace

void FighterArt::Paint(Picture& picture) {
  const std::string name = picture.entry.name;
  PictureBook::PaintPatterns(picture, [&](Canvas& c, int k) {
    if (name == "Body")
      PaintBody(c);
    else if (name == "Face")
      PaintHead(c, k == 1);
    else if (name == "LHand")
      PaintArm(c, 1, k);
    else if (name == "RHand")
      PaintArm(c, 0, k);
    else if (name == "LLeg")
      PaintLeg(c, kNearLeg[k], 0);
    else if (name == "RLeg")
      PaintLeg(c, kFarLeg[k], -2);
    else if (name == "Sword")
      PaintSword(c, k);
    else if (name == "Lose")
      PaintLose(c);
    else if (name == "AsHand")
      PaintAsHand(c);
  });
}

}  // namespace varnel::artgen
