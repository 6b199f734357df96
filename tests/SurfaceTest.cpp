// Surfaces remember their base (the last whole-surface paint) and where they
// were drawn over since, so that a frame repaints and shows only what moved.
// Whatever they skip, the pixels must be exactly those of a full redraw.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/Damage.h"
#include "platform/Surface.h"
#include "support/ReadyDisplay.h"

namespace varnel {
namespace {

constexpr int kW = 96, kH = 64;

// Pixels of `now` that differ from `before` and lie outside every rectangle.
int ChangedOutside(const Surface& before, const Surface& now, const std::vector<Rect>& rects) {
  int count = 0;
  for (int y = 0; y < now.Height(); ++y)
    for (int x = 0; x < now.Width(); ++x) {
      if (before.Pixel(x, y) == now.Pixel(x, y)) continue;
      bool inside = false;
      for (const Rect& r : rects) inside |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      count += !inside;
    }
  return count;
}

// A picture list with a stage (two opaque patterns the size of the surface)
// and a sprite strip with transparent holes.
struct Pictures : testing::ReadyDisplay {
  TPictureCollectionItem* stage =
      Make(kW, kH * 2, kW, kH, [](int x, int y) { return (x * 3 + y * 5) % 200 + 1; });
  TPictureCollectionItem* sprite =
      Make(40, 12, 10, 12, [](int x, int y) { return (x * y) % 4 == 0 ? 0 : (x + 11 * y) % 200 + 30; });

  template <typename Index>
  TPictureCollectionItem* Make(int w, int h, int pw, int ph, Index index) {
    TDIB dib(w, h);
    for (int i = 0; i < 256; ++i)
      dib.ColorTable[i] = Color{static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), 9};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) dib.Set(x, y, static_cast<uint8_t>(index(x, y)));
    auto* item = list.Add();
    item->PatternWidth = pw;
    item->PatternHeight = ph;
    item->SetPicture(std::move(dib));
    return item;
  }
};

// One frame's drawing, replayable onto any surface.
struct Frame {
  int base = 0;  // 0 clear then stage 0, 1 stage 1, 2 a white fill, 3 clear only
  struct Op {
    int kind, x, y, a, b;
  };
  std::vector<Op> ops;
  bool forget = false;  // an untracked write

  using Mask = std::shared_ptr<const std::vector<uint8_t>>;
  void DrawOn(Surface& s, const Pictures& p, const Mask& mask) const {
    if (forget) s.WritableRow(kH / 2)[kW / 2] = 0x123456;
    if (base == 0 || base == 3) s.Clear(0);
    if (base == 0) p.stage->Draw(s, 0, 0, 0);
    if (base == 1) p.stage->Draw(s, 0, 0, 1);
    if (base == 2) s.Fill(Rect{-5, -5, kW + 5, kH + 5}, 0xFFFFFF);
    for (const Op& o : ops) {
      if (o.kind == 0) p.sprite->Draw(s, o.x, o.y, o.a % 4);
      if (o.kind == 1) s.Fill(Rect{o.x, o.y, o.x + o.a % 20, o.y + o.b % 20}, 0x00FF00 + o.a);
      // The font's own mask, or an equal copy of it.
      if (o.kind == 2)
        s.BlendMask(o.x, o.y, 8, 8, o.a % 2 ? mask : std::make_shared<std::vector<uint8_t>>(*mask), 0xFF0000);
      if (o.kind == 3)
        p.sprite->StretchDraw(s, Rect{o.x, o.y, o.x + 5 + o.a % 30, o.y + 3 + o.b % 30}, o.a % 4);
      // A read in the middle of a frame, and a direct write.
      if (o.kind == 4) (void)s.Pixel(std::clamp(o.x, 0, kW - 1), std::clamp(o.y, 0, kH - 1));
      if (o.kind == 5) {
        Rect r{std::clamp(o.x, 0, kW - 3), std::clamp(o.y, 0, kH - 3), 0, 0};
        r.right = r.left + 3, r.bottom = r.top + 3;
        s.Touch(r)[r.top * kW + r.left + 1] = 0xABCDEF;
      }
    }
  }
};

TEST(Surface, RepaintingOnlyWhatMovedGivesTheSamePixelsAsAFullRedraw) {
  Pictures p;
  std::mt19937 rng(20261218);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<uint8_t> coverage(64);
  for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = static_cast<uint8_t>(i * 37 % 256);
  auto mask = std::make_shared<const std::vector<uint8_t>>(coverage);

  Surface kept(kW, kH);   // drawn on frame after frame
  Surface window = kept;  // what a window shows, updated only where a frame changed
  Frame last;
  for (int frame = 0; frame < 3000; ++frame) {
    // Mostly the last frame a little changed, over the same base, as a bout
    // goes; now and then another base or a frame quite new.
    auto op = [&] {
      int kind = pick(0, 20);
      kind = kind < 10 ? 0 : kind < 13 ? 1 : kind < 16 ? 2 : kind < 18 ? 3 : kind < 19 ? 4 : 5;
      return Frame::Op{kind, pick(-15, kW + 5), pick(-15, kH + 5), pick(0, 99), pick(0, 99)};
    };
    Frame f = last;
    f.forget = pick(0, 40) == 0;
    int r = pick(0, 19);
    if (r >= 17) f.base = pick(0, 3);
    if (r == 16 || f.ops.empty()) {
      f.ops.clear();
      for (int n = pick(0, 8); n > 0; --n) f.ops.push_back(op());
    }
    for (int n = pick(0, 3); n > 0 && !f.ops.empty(); --n) {
      size_t i = pick(0, static_cast<int>(f.ops.size()) - 1);
      switch (pick(0, 3)) {
        case 0:
          f.ops[i] = op();
          break;  // one moves or changes
        case 1:
          f.ops.insert(f.ops.begin() + i, op());
          break;  // one more
        case 2:
          f.ops.erase(f.ops.begin() + i);
          break;  // one fewer
        default:
          std::swap(f.ops[i], f.ops[(i + 1) % f.ops.size()]);  // two change places
      }
    }
    last = f;

    f.DrawOn(kept, p, mask);
    Surface fresh(kW, kH);
    f.DrawOn(fresh, p, mask);
    ASSERT_EQ(kept.Pixels(), fresh.Pixels()) << "frame " << frame;

    const std::vector<Rect>& changed = kept.Changes();
    ASSERT_LE(changed.size(), Damage::kMaxRects);
    ASSERT_EQ(ChangedOutside(window, kept, changed), 0) << "frame " << frame;
    for (const Rect& c : changed)
      for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) window.WritableRow(y)[x] = kept.Pixel(x, y);
    kept.ForgetChanges();
  }
}

TEST(Surface, AStillFrameChangesNothingAndAMovedSpriteOnlyWhereItWasAndIs) {
  Pictures p;
  Surface s(kW, kH);
  auto frame = [&](int spriteX) {
    s.Clear(0);
    p.stage->Draw(s, 0, 0, 0);
    p.sprite->Draw(s, spriteX, 20, 1);
  };
  frame(10);
  s.ForgetChanges();
  frame(10);
  Surface before = s;
  s.ForgetChanges();
  frame(10);
  // Redrawn the same over the same base: the pixels are the same, and
  // nothing is listed as changed.
  EXPECT_EQ(s.Pixels(), before.Pixels());
  EXPECT_TRUE(s.Changes().empty());
  s.ForgetChanges();
  frame(50);
  int x0 = kW, x1 = 0;
  for (const Rect& r : s.Changes()) x0 = std::min(x0, r.left), x1 = std::max(x1, r.right);
  EXPECT_GE(x0, 10);
  EXPECT_LE(x1, 60);
  EXPECT_EQ(ChangedOutside(before, s, s.Changes()), 0);
}

TEST(Surface, ACopyOrAnUntrackedWriteStartsOverWithEverythingChanged) {
  Pictures p;
  Surface s(kW, kH);
  p.stage->Draw(s, 0, 0, 0);
  s.ForgetChanges();
  Surface copy = s;
  EXPECT_EQ(copy.Pixels(), s.Pixels());
  ASSERT_EQ(copy.Changes().size(), 1u);
  EXPECT_EQ(copy.Changes()[0], copy.Bounds());
  s.WritableRow(3)[3] = 0;
  ASSERT_EQ(s.Changes().size(), 1u);
  EXPECT_EQ(s.Changes()[0], s.Bounds());
  // The untracked pixel is painted over by the next stage, not kept.
  s.ForgetChanges();
  p.stage->Draw(s, 0, 0, 0);
  EXPECT_EQ(s.Pixels(), copy.Pixels());
}

TEST(Damage, StaysShortAndCoversEveryRectangleAdded) {
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Damage d;
  std::vector<Rect> added;
  for (int i = 0; i < 300; ++i) {
    int x = pick(0, 600), y = pick(0, 440), w = pick(0, 40), h = pick(0, 40);
    added.push_back(Rect{x, y, x + w, y + h});
    d.Add(added.back());
    ASSERT_LE(d.Rects().size(), Damage::kMaxRects);
  }
  for (const Rect& a : added) {
    if (a.Width() <= 0 || a.Height() <= 0) continue;
    // Merging only ever grows a rectangle, so each one added lies whole in one listed.
    bool inside = false;
    for (const Rect& r : d.Rects())
      inside |= r.left <= a.left && r.top <= a.top && r.right >= a.right && r.bottom >= a.bottom;
    EXPECT_TRUE(inside) << a.left << "," << a.top;
  }
  // Two overlapping boxes become one.
  Damage two;
  two.Add(Rect{0, 0, 50, 50});
  two.Add(Rect{10, 10, 60, 60});
  EXPECT_EQ(two.Rects(), (std::vector<Rect>{Rect{0, 0, 60, 60}}));
}

}  // namespace
}  // namespace varnel
