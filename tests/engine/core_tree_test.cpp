// Node tree: draw order and z ties, bounding boxes, point conversion, layer geometry, pool.
#include <cstdio>

#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;

namespace {

// Writes its name into a shared list when drawn.
class Named : public Node {
 public:
  Named(std::vector<std::string>* out, std::string name) : out_(out), name_(std::move(name)) {}
  ~Named() override {
    if (freed_ != nullptr) ++*freed_;
  }
  void paint(Renderer&, const Affine&) override { out_->push_back(name_); }
  int* freed_ = nullptr;

 private:
  std::vector<std::string>* out_;
  std::string name_;
};

void expectRect(const Box& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.origin.x, x, 1e-3f);
  EXPECT_NEAR(r.origin.y, y, 1e-3f);
  EXPECT_NEAR(r.size.width, w, 1e-3f);
  EXPECT_NEAR(r.size.height, h, 1e-3f);
}

}  // namespace

TEST_F(CoreTest, DrawOrderFollowsZThenArrivalAndAChangedZArrivesAnew) {
  std::vector<std::string> out;
  auto make = [&](const char* n) { return intoPool(new Named(&out, n)); };
  Named* parent = make("parent");
  layer->attach(parent);
  Named *a = make("a"), *b = make("b"), *c = make("c"), *under = make("under");
  parent->attach(a, 0);
  parent->attach(b, 0);
  parent->attach(c, 0);
  parent->attach(under, -1);
  Named* hidden = make("hidden");
  hidden->attach(make("inside-hidden"));
  parent->attach(hidden, 9);
  hidden->setShown(false);

  NullRenderer r;
  parent->drawTree(r, Affine());
  EXPECT_EQ(out, (std::vector<std::string>{"under", "parent", "a", "b", "c"}));

  // Raised one after another: a later one in that order lies on top, although added earlier.
  c->setDepth(5);
  a->setDepth(5);
  b->setDepth(5);
  c->setDepth(5);  // unchanged z: keeps its place
  out.clear();
  parent->drawTree(r, Affine());
  EXPECT_EQ(out, (std::vector<std::string>{"under", "parent", "c", "a", "b"}));
  EXPECT_EQ(parent->children().back(), hidden);
  EXPECT_EQ(parent->childWithTag(-1), under);
}

TEST_F(CoreTest, BoundingBoxIsTheParentSpaceHullAfterAnchorScaleRotation) {
  PictureCatalogue::instance().declare("box.png", {100, 50});
  Node* holder = Node::make();
  holder->setScale(3.0f);  // ancestors do not count
  layer->attach(holder);
  Sprite* s = Sprite::make("box.png");
  holder->attach(s);
  s->place(200, 300);
  expectRect(s->bounds(), 150, 275, 100, 50);

  s->setPivot({0, 0});
  s->setScale(2.0f, -1.0f);  // negative scale is normalised
  expectRect(s->bounds(), 200, 250, 200, 50);

  s->setAngle(90);  // clockwise: local +x points down
  expectRect(s->bounds(), 150, 100, 50, 200);

  s->setPivot({0.5f, 0.5f});
  s->setScale(1.0f);
  s->setAngle(45);
  float half = 75.0f * std::sqrt(0.5f);  // (50 + 25) / sqrt 2
  expectRect(s->bounds(), 200 - half, 300 - half, 2 * half, 2 * half);

  s->setScale(0.0f);
  expectRect(s->bounds(), 200, 300, 0, 0);
}

TEST_F(CoreTest, PointsConvertThroughEveryAncestor) {
  Node* outer = Node::make();
  outer->place(100, 50);
  outer->setScale(2.0f);
  layer->attach(outer);
  Node* inner = Node::make();
  inner->place(10, 10);
  inner->setAngle(90);
  outer->attach(inner);
  Point w = inner->localToWorld({5, 0});
  EXPECT_NEAR(w.x, 120.0f, 1e-3f);
  EXPECT_NEAR(w.y, 60.0f, 1e-3f);  // (10,10) + 90 cw of (5,0) = (10,5), doubled, moved
  Point back = inner->worldToLocal(w);
  EXPECT_NEAR(back.x, 5.0f, 1e-3f);
  EXPECT_NEAR(back.y, 0.0f, 1e-3f);
  EXPECT_EQ(dir()->viewToScene({30, 700}), Point(30, 68));
}

// A close-up at (200, 100), half size, holds an item at (40, 60); a bin at (500, 300) is twice
// the size. Into a node squeezed flat (or nearly so) no point maps: the answer is empty, never
// NaN or infinity. Out of one, every point lands on its position.
TEST_F(CoreTest, PointsConvertBetweenTwoNodesSpacesAndAreEmptyIntoANodeSqueezedFlat) {
  enum Space { World, Item, CloseUp, Bin };
  struct Case {
    const char* what;
    std::function<void(Node* closeUp)> tweak;
    Space from;
    Point p;
    Space to;
    std::optional<Point> want;
  };
  const std::vector<Case> cases = {
      {"item to bin", {}, Item, {0, 0}, Bin, Point(-140, -85)},
      {"item to world", {}, Item, {10, 0}, World, Point(225, 130)},
      {"world to close-up", {}, World, {220, 130}, CloseUp, Point(40, 60)},
      {"into a close-up at scale 0",
       [](Node* c) { c->setScale(0); },
       World,
       {220, 130},
       CloseUp,
       std::nullopt},
      {"into an item under it", [](Node* c) { c->setScale(0); }, Bin, {0, 0}, Item, std::nullopt},
      {"into a close-up flat in y",
       [](Node* c) { c->setScale(1, 0); },
       World,
       {1, 1},
       CloseUp,
       std::nullopt},
      {"into a close-up nearly flat",
       [](Node* c) { c->setScale(0x1p-100f); },
       World,
       {200, 101},
       CloseUp,
       Point(0, 0x1p100f)},
      {"into a close-up too flat for a float",
       [](Node* c) { c->setScale(0x1p-140f); },
       World,
       {1, 1},
       CloseUp,
       std::nullopt},
      {"into a close-up scaled by NaN",
       [](Node* c) { c->setScale(std::nanf("")); },
       World,
       {1, 1},
       CloseUp,
       std::nullopt},
      {"out of a close-up at scale 0",
       [](Node* c) { c->setScale(0); },
       Item,
       {5, 5},
       World,
       Point(200, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* closeUp = Node::make();
    closeUp->place(200, 100);
    closeUp->setScale(0.5f);
    layer->attach(closeUp);
    Node* item = Node::make();
    item->place(40, 60);
    closeUp->attach(item);
    Node* bin = Node::make();
    bin->place(500, 300);
    bin->setScale(2.0f);
    layer->attach(bin);
    if (c.tweak) c.tweak(closeUp);
    const Node* spaces[] = {nullptr, item, closeUp, bin};
    EXPECT_EQ(convertPoint(c.p, spaces[c.from], spaces[c.to]), c.want);
    closeUp->detach();
    bin->detach();
  }
}

TEST_F(CoreTest, LayerPositionIsItsCornerWhileScaleAndRotationPivotOnTheAnchor) {
  EXPECT_EQ(layer->extent(), Extent(1024, 768));
  layer->setPivot({0.5f, 1.0f});
  layer->setScale(1.0f, 0.9f);
  Point top = layer->localToWorld({300, 768});
  EXPECT_NEAR(top.x, 300.0f, 1e-3f);
  EXPECT_NEAR(top.y, 768.0f, 1e-3f);
  Point bottom = layer->localToWorld({0, 0});
  EXPECT_NEAR(bottom.y, 768.0f * 0.1f, 1e-3f);
  layer->setScale(1.0f);
  layer->place(10, 20);  // the anchor does not move the position
  EXPECT_EQ(layer->localToWorld({0, 0}), Point(10, 20));
  ColourPane* tint = ColourPane::make({123, 23, 22, 2}, 200, 100);
  tint->setScale(0.5f);  // about its centre
  expectRect(tint->bounds(), 50, 25, 100, 50);
  EXPECT_EQ(tint->alpha(), 2);
}

TEST_F(CoreTest, UnattachedAndRemovedNodesAreFreedAtTheEndOfTheStep) {
  std::vector<std::string> out;
  int freed = 0;
  auto* loose = intoPool(new Named(&out, "loose"));
  loose->freed_ = &freed;
  auto* kept = intoPool(new Named(&out, "kept"));
  kept->freed_ = &freed;
  layer->attach(kept);
  auto* child = intoPool(new Named(&out, "child"));
  child->freed_ = &freed;
  kept->attach(child);
  frames(1);
  EXPECT_EQ(freed, 1);
  kept->detach();
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_FALSE(child->isLive());
  EXPECT_EQ(freed, 1);  // still valid until the step ends
  frames(1);
  EXPECT_EQ(freed, 3);
}

// Sizes go into integer pixel arithmetic: one past any texture (2^31 would overflow it) is
// refused with its line, and the picture stays undeclared.
TEST_F(CoreTest, ManifestSizesOutsideTheTextureRangeAreRefused) {
  auto& pics = PictureCatalogue::instance();
  pics.reset();
  logs.clear();
  pics.declareManifest(
      "16384 16384 Widest.png\n"
      "2147483648 10 Huge.png\n"
      "10 4294967296 Tall.png\n"
      "16385 1 Over.png\n"
      "-1 5 Negative.png\n"
      "nan 5 NotANumber.png\n"
      "1e39 5 Beyond.png\n"
      "0 0 Empty.png\r\n");
  EXPECT_EQ(pics.sizeOf("Widest.png"), Extent(16384, 16384));
  EXPECT_EQ(pics.sizeOf("Empty.png"), Extent(0, 0));
  for (const char* name :
       {"Huge.png", "Tall.png", "Over.png", "Negative.png", "NotANumber.png", "Beyond.png"}) {
    EXPECT_FALSE(pics.isDeclared(name)) << name;
    EXPECT_EQ(pics.sizeOf(name), Extent(64, 64)) << name;
  }
  EXPECT_EQ(logs.mentioning("ignored: "), 6u);
}

TEST_F(CoreTest, SpritesOfMissingPicturesArePlaceholdersLoggedOncePerName) {
  auto& pics = PictureCatalogue::instance();
  std::string manifest = ::testing::TempDir() + "core_manifest.txt";
  {
    std::FILE* f = std::fopen(manifest.c_str(), "w");
    std::fputs("# width height name\n120 240 Tidora_Door.png\n 7 8 I like it.png \nbad line\n", f);
    std::fclose(f);
  }
  EXPECT_TRUE(pics.loadManifest(manifest));
  EXPECT_FALSE(pics.loadManifest(manifest + ".absent"));
  EXPECT_EQ(pics.sizeOf("I like it.png"), Extent(7, 8));
  Sprite* a = Sprite::make("Tidora_Door.png");
  Sprite* b = Sprite::make("Tidora_Door.png");
  Sprite* c = Sprite::make("Nowhere.png");
  EXPECT_EQ(a->extent(), Extent(120, 240));
  EXPECT_EQ(b->pivot(), Point(0.5f, 0.5f));
  EXPECT_EQ(c->extent(), Extent(64, 64));
  EXPECT_TRUE(pics.isPlaceholder("Nowhere.png"));
  int doorLines = 0;
  for (auto& l : logs.lines()) doorLines += l.find("Tidora_Door.png") != std::string::npos;
  EXPECT_EQ(doorLines, 1);
  a->place(5, 6);
  a->setAngle(30);
  a->setPicture("Nowhere.png");
  EXPECT_EQ(a->extent(), Extent(64, 64));
  EXPECT_EQ(a->position(), Point(5, 6));
  EXPECT_EQ(a->angle(), 30.0f);

  // Only what was asked for and is in no manifest line; a later declaration settles it.
  EXPECT_EQ(pics.undeclaredAsked(), std::vector<std::string>{"Nowhere.png"});
  pics.declare("Nowhere.png", Extent(10, 10));
  EXPECT_TRUE(pics.undeclaredAsked().empty());
  pics.sizeOf("Nowhere.png");
  EXPECT_TRUE(pics.undeclaredAsked().empty());
}

TEST_F(CoreTest, NodesRemovedByTimersAndActionsStopAtOnceWithinTheFrame) {
  // Due in the same frame: a timer removes a sibling whose timer and action are still to come;
  // an action call-back removes its own node's parent with steps of its chain still pending.
  Node* remover = Node::make();
  Node* victim = Node::make();
  Node* inner = Node::make();
  layer->attach(remover);
  layer->attach(victim);
  victim->attach(inner);
  int victimRuns = 0, pendingSteps = 0;
  remover->addTimer(
      coretest::keyOf(remover), [victim](float) { victim->detach(); }, 0, false, 0.1f);
  victim->addTimer(
      coretest::keyOf(victim), [&](float) { ++victimRuns; }, 0, false, 0.1f);
  victim->animate(inOrder(pauseFor(0.1f), callBack([&] { ++victimRuns; })));
  Node* host = Node::make();
  layer->attach(host);
  Node* self = Node::make();
  host->attach(self);
  self->animate(inOrder(pauseFor(0.05f), callBack([host] { host->detach(); }),
                        callBack([&] { ++pendingSteps; }), pauseFor(0.1f),
                        callBack([&] { ++pendingSteps; })));
  frames(60);  // ASan: nothing touches the freed nodes
  EXPECT_EQ(victimRuns, 0);
  EXPECT_EQ(pendingSteps, 0);
  EXPECT_EQ(layer->childCount(), 1u);
  EXPECT_EQ(dir()->timers()->size(), 0u);
}
