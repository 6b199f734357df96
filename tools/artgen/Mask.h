#pragma once

#include <vector>

namespace varnel::artgen {

// A point in picture pixels; fractional so shapes can be placed smoothly
// before they are snapped to the pixel grid.
struct Pt {
  double x = 0, y = 0;
};

inline Pt operator+(Pt a, Pt b) {
  return {a.x + b.x, a.y + b.y};
}
inline Pt operator-(Pt a, Pt b) {
  return {a.x - b.x, a.y - b.y};
}
inline Pt operator*(Pt a, double s) {
  return {a.x * s, a.y * s};
}

// The coverage of one shape: which pixels it fills. Shapes are built up in a
// mask first and then painted in one go, so a part gets a single clean
// outline and shading however many primitives it is made of.
class Mask {
 public:
  Mask(int width, int height) : width_(width), height_(height), bits_(width * height, 0) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Get(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[y * width_ + x];
  }
  void Set(int x, int y, bool on = true) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) bits_[y * width_ + x] = on;
  }

  // Filled primitives; pixel (x, y) is covered when its centre is inside.
  void Circle(Pt c, double r);
  void Ellipse(Pt c, double rx, double ry);
  void Rect(int x, int y, int w, int h);
  void Polygon(const std::vector<Pt>& points);
  // A limb: a segment whose radius runs from r0 at a to r1 at b, round ends.
  void Capsule(Pt a, Pt b, double r0, double r1);
  // Takes the pixels of another mask away (for crescents and holes).
  void Subtract(const Mask& other);
  void Add(const Mask& other);
  bool Empty() const;

 private:
  int width_, height_;
  std::vector<char> bits_;
};

}  // namespace varnel::artgen
