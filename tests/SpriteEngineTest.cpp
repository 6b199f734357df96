// The sprite tree's rules the battle relies on: drawing order, hit tests,
// kill and remove, move order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/TDXDraw.h"
#include "platform/TSpriteEngine.h"
#include "platform/null/NullFonts.h"
#include "platform/null/NullVideo.h"

namespace varnel {
namespace {

std::vector<std::string>* gLog = nullptr;

// A sprite that logs what the engine does to it.
class Probe : public TSprite {
 public:
  Probe(TSprite* parent, std::string name, int w = 10, int h = 10) : TSprite(parent), name(std::move(name)) {
    Width = w;
    Height = h;
  }
  void Render() override { gLog->push_back("draw " + name); }
  void Advance(int) override {
    gLog->push_back("move " + name);
    if (spawnChild) {
      spawnChild = false;
      new Probe(this, name + ".child");
    }
    if (spawnTop) {
      spawnTop = false;
      new Probe(Engine(), name + ".top");
    }
  }
  void OnCollide(TSprite* other, bool& done) override {
    gLog->push_back("hit " + static_cast<Probe*>(other)->name);
    if (killOnHit) Kill();
    if (doneOnHit) done = true;
  }
  std::string name;
  bool spawnChild = false, spawnTop = false, killOnHit = false, doneOnHit = false;
};

class SpriteEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  std::vector<std::string> log;
  TSpriteEngine engine{nullptr};
};

TEST_F(SpriteEngineTest, NewerSiblingsAreDrawnUnderOlderOnesAndParentsUnderChildren) {
  auto* a = new Probe(&engine, "a");
  new Probe(a, "a1");
  new Probe(a, "a2");
  new Probe(&engine, "b");
  // DrawAll needs a display; walk the drawing order the engine keeps instead.
  std::vector<std::string> order;
  std::function<void(TSprite*)> walk = [&](TSprite* s) {
    if (s != &engine) order.push_back(static_cast<Probe*>(s)->name);
    for (TSprite* c : s->DrawOrder()) walk(c);
  };
  walk(&engine);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "a2", "a1"}));
}

TEST_F(SpriteEngineTest, MoveVisitsParentsFirstAndMovesChildrenMadeInTheirParentsStep) {
  auto* a = new Probe(&engine, "a");
  auto* b = new Probe(&engine, "b");
  a->spawnChild = true;  // moved in this same pass
  a->spawnTop = true;    // made under the engine while its children move: next pass
  (void)b;
  engine.MoveAll(1);
  EXPECT_EQ(log, (std::vector<std::string>{"move a", "move a.child", "move b"}));
  log.clear();
  engine.MoveAll(1);
  EXPECT_EQ(log, (std::vector<std::string>{"move a", "move a.child", "move b", "move a.top"}));
}

TEST_F(SpriteEngineTest, ImmovableSpritesSkipTheirWholeSubtree) {
  auto* a = new Probe(&engine, "a");
  new Probe(a, "a1");
  a->Movable = false;
  engine.MoveAll(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(SpriteEngineTest, HitTestsUseBoxesWithPositiveOverlapOnly) {
  struct Case {
    double x, y;
    bool hits;
  } cases[] = {
      {5, 5, true},     // overlapping
      {10, 0, false},   // sharing the right edge only
      {0, 10, false},   // sharing the bottom edge only
      {-10, 0, false},  // sharing the left edge only
      {9.9, 0, true},   // truncated to 9: one pixel of overlap
      {-9.9, 0, true},  // truncated toward zero to -9
  };
  for (const Case& c : cases) {
    TSpriteEngine e(nullptr);
    auto* checker = new Probe(&e, "checker");
    auto* target = new Probe(&e, "target");
    target->X = c.x;
    target->Y = c.y;
    log.clear();
    EXPECT_EQ(checker->CheckHits(), c.hits ? 1 : 0) << c.x << "," << c.y;
  }
}

TEST_F(SpriteEngineTest, NonCollidableSpritesHideTheirChildrenFromHitTests) {
  auto* checker = new Probe(&engine, "checker");
  auto* parent = new Probe(&engine, "parent", 0, 0);
  new Probe(parent, "child");
  parent->Collidable = false;
  EXPECT_EQ(checker->CheckHits(), 0);
  parent->Collidable = true;
  EXPECT_EQ(checker->CheckHits(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"hit child"}));
}

TEST_F(SpriteEngineTest, DoneStopsTheDescentButNotTheSiblings) {
  auto* checker = new Probe(&engine, "checker");
  auto* p = new Probe(&engine, "p");
  new Probe(p, "p.child");
  new Probe(&engine, "q");
  checker->doneOnHit = true;
  EXPECT_EQ(checker->CheckHits(), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"hit p", "hit q"}));
}

TEST_F(SpriteEngineTest, KilledSpritesStayUntilRemoveDeadAndKilledCheckersTestNothing) {
  auto* a = new Probe(&engine, "a");
  auto* b = new Probe(&engine, "b");
  a->Kill();
  a->Kill();  // a second kill changes nothing
  EXPECT_TRUE(a->Dying);
  EXPECT_EQ(engine.SpriteCount(), 2);
  EXPECT_EQ(a->CheckHits(), 0);
  EXPECT_EQ(b->CheckHits(), 1);  // a dying sprite can still be hit
  engine.RemoveDead();
  EXPECT_EQ(engine.SpriteCount(), 1);
  EXPECT_EQ(engine.Items(0), b);
}

TEST_F(SpriteEngineTest, FreeingAParentFreesKilledChildrenWithoutDoubleFree) {
  auto* a = new Probe(&engine, "a");
  auto* child = new Probe(a, "a1");
  child->Kill();
  a->Kill();
  engine.RemoveDead();  // a first (most recent), which frees its killed child
  EXPECT_EQ(engine.SpriteCount(), 0);
}

TEST_F(SpriteEngineTest, WorldPositionsAddUpTheParents) {
  auto* a = new Probe(&engine, "a");
  a->X = 100.5;
  a->Y = 297;
  auto* b = new Probe(a, "b");
  b->X = -11;
  b->Y = 22;
  EXPECT_DOUBLE_EQ(b->WorldX(), 89.5);
  EXPECT_DOUBLE_EQ(b->WorldY(), 319);
  EXPECT_EQ(b->GetBounds(), (Rect{89, 319, 99, 329}));
}

TEST_F(SpriteEngineTest, OffScreenSpritesAreNotRenderedButTheirChildrenAreVisited) {
  platform::NullVideo video;
  platform::NullFonts fonts;
  TDXDraw draw(&video, &fonts);
  TSpriteEngine shown(&draw);
  auto* away = new Probe(&shown, "away");
  away->X = 700;  // wholly right of the surface
  auto* child = new Probe(away, "child");
  child->X = -200;
  auto* hidden = new Probe(&shown, "hidden");
  hidden->Visible = false;
  new Probe(hidden, "hidden.child");
  shown.DrawAll();
  EXPECT_TRUE(log.empty());  // nothing before the display is initialised
  draw.Initialize();
  shown.DrawAll();
  EXPECT_EQ(log, (std::vector<std::string>{"draw child"}));
}

TEST_F(SpriteEngineTest, AKilledSpriteIsStillDrawnUntilItIsRemoved) {
  platform::NullVideo video;
  platform::NullFonts fonts;
  TDXDraw draw(&video, &fonts);
  draw.Initialize();
  TSpriteEngine shown(&draw);
  auto* a = new Probe(&shown, "a");
  a->Kill();
  shown.DrawAll();
  shown.RemoveDead();
  shown.DrawAll();
  EXPECT_EQ(log, (std::vector<std::string>{"draw a"}));
}

}  // namespace
}  // namespace varnel
