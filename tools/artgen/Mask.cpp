/*
 * Rasterises simple shapes into a mask of pixels by testing pixel centres, so a shape with
 * fractional coordinates fills just the pixels whose centre lies inside it. The primitives only
 * switch pixels on, so successive calls build up a union, and Subtract is the step that takes
 * pixels away again. Writes go through Set, which ignores positions off the mask, so a shape may
 * hang over the edges.
 */
#include "Mask.h"

#include <algorithm>
#include <cmath>

namespace varnel::artgen {

void Mask::Circle(Pt c, double r) {
  Ellipse(c, r, r);
}

void Mask::Ellipse(Pt c, double rx, double ry) {
  if (rx <= 0 || ry <= 0) return;
  int x0 = static_cast<int>(std::floor(c.x - rx)), x1 = static_cast<int>(std::ceil(c.x + rx));
  int y0 = static_cast<int>(std::floor(c.y - ry)), y1 = static_cast<int>(std::ceil(c.y + ry));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double dx = (x + 0.5 - c.x) / rx, dy = (y + 0.5 - c.y) / ry;
      if (dx * dx + dy * dy <= 1.0) Set(x, y);
    }
}

void Mask::Rect(int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j);
}

void Mask::Polygon(const std::vector<Pt>& points) {
  if (points.size() < 3) return;
  double minY = points[0].y, maxY = points[0].y;
  for (const Pt& p : points) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
    double cy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < points.size(); ++i) {
      Pt a = points[i], b = points[(i + 1) % points.size()];
      // The half-open test gives a corner on the scan line to one side only, so crossings stay
      // paired. It also skips horizontal edges, which would divide by zero below.
      if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy))
        xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    // Crossings pair up into even-odd spans. For 2.3 and 5.5, x runs from ceil(1.8) = 2 to 5,
    // whose centre 5.5 still counts.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; ++x) Set(x, y);
  }
}

void Mask::Capsule(Pt a, Pt b, double r0, double r1) {
  double rMax = std::max(r0, r1);
  int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - rMax)),
      x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + rMax));
  int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - rMax)),
      y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + rMax));
  Pt d = b - a;
  double len2 = d.x * d.x + d.y * d.y;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Pt p{x + 0.5, y + 0.5};
      // t finds the nearest point on the segment's line. Equal ends give t = 0, and so a circle of
      // radius r0.
      double t = len2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      Pt q = a + d * t;
      double r = r0 + (r1 - r0) * t;
      double dx = p.x - q.x, dy = p.y - q.y;
      if (dx * dx + dy * dy <= r * r) Set(x, y);
    }
}

void Mask::Subtract(const Mask& other) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (other.Get(x, y)) Set(x, y, false);
}

void Mask::Add(const Mask& other) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (other.Get(x, y)) Set(x, y, true);
}

bool Mask::Empty() const {
  return std::find(bits_.begin(), bits_.end(), 1) == bits_.end();
}

}  // namespace varnel::artgen
