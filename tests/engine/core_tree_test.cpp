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
  void draw(Renderer&, const Affine&) override { out_->push_back(name_); }
  int* freed_ = nullptr;

 private:
  std::vector<std::string>* out_;
  std::string name_;
};

void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.origin.x, x, 1e-3f);
  EXPECT_NEAR(r.origin.y, y, 1e-3f);
  EXPECT_NEAR(r.size.width, w, 1e-3f);
  EXPECT_NEAR(r.size.height, h, 1e-3f);
}

}  // namespace

TEST_F(CoreTest, DrawOrderFollowsZThenArrivalAndAChangedZArrivesAnew) {
  std::vector<std::string> out;
  auto make = [&](const char* n) { return autorelease(new Named(&out, n)); };
  Named* parent = make("parent");
  layer->addChild(parent);
  Named *a = make("a"), *b = make("b"), *c = make("c"), *under = make("under");
  parent->addChild(a, 0);
  parent->addChild(b, 0);
  parent->addChild(c, 0);
  parent->addChild(under, -1);
  Named* hidden = make("hidden");
  hidden->addChild(make("inside-hidden"));
  parent->addChild(hidden, 9);
  hidden->setVisible(false);

  NullRenderer r;
  parent->visit(r, Affine());
  EXPECT_EQ(out, (std::vector<std::string>{"under", "parent", "a", "b", "c"}));

  // Raised one after another: a later one in that order lies on top, although added earlier.
  c->setLocalZOrder(5);
  a->setLocalZOrder(5);
  b->setLocalZOrder(5);
  c->setLocalZOrder(5);  // unchanged z: keeps its place
  out.clear();
  parent->visit(r, Affine());
  EXPECT_EQ(out, (std::vector<std::string>{"under", "parent", "c", "a", "b"}));
  EXPECT_EQ(parent->getChildren().back(), hidden);
  EXPECT_EQ(parent->getChildByTag(-1), under);
}

TEST_F(CoreTest, BoundingBoxIsTheParentSpaceHullAfterAnchorScaleRotation) {
  PictureCatalogue::instance().declare("box.png", {100, 50});
  Node* holder = Node::create();
  holder->setScale(3.0f);  // ancestors do not count
  layer->addChild(holder);
  Sprite* s = Sprite::create("box.png");
  holder->addChild(s);
  s->setPosition(200, 300);
  expectRect(s->getBoundingBox(), 150, 275, 100, 50);

  s->setAnchorPoint({0, 0});
  s->setScale(2.0f, -1.0f);  // negative scale is normalised
  expectRect(s->getBoundingBox(), 200, 250, 200, 50);

  s->setRotation(90);  // clockwise: local +x points down
  expectRect(s->getBoundingBox(), 150, 100, 50, 200);

  s->setAnchorPoint({0.5f, 0.5f});
  s->setScale(1.0f);
  s->setRotation(45);
  float half = 75.0f * std::sqrt(0.5f);  // (50 + 25) / sqrt 2
  expectRect(s->getBoundingBox(), 200 - half, 300 - half, 2 * half, 2 * half);

  s->setScale(0.0f);
  expectRect(s->getBoundingBox(), 200, 300, 0, 0);
}

TEST_F(CoreTest, PointsConvertThroughEveryAncestor) {
  Node* outer = Node::create();
  outer->setPosition(100, 50);
  outer->setScale(2.0f);
  layer->addChild(outer);
  Node* inner = Node::create();
  inner->setPosition(10, 10);
  inner->setRotation(90);
  outer->addChild(inner);
  Vec2 w = inner->convertToWorldSpace({5, 0});
  EXPECT_NEAR(w.x, 120.0f, 1e-3f);
  EXPECT_NEAR(w.y, 60.0f, 1e-3f);  // (10,10) + 90 cw of (5,0) = (10,5), doubled, moved
  Vec2 back = inner->convertToNodeSpace(w);
  EXPECT_NEAR(back.x, 5.0f, 1e-3f);
  EXPECT_NEAR(back.y, 0.0f, 1e-3f);
  EXPECT_EQ(dir()->convertToGL({30, 700}), Vec2(30, 68));
}

TEST_F(CoreTest, LayerPositionIsItsCornerWhileScaleAndRotationPivotOnTheAnchor) {
  EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
  layer->setAnchorPoint({0.5f, 1.0f});
  layer->setScale(1.0f, 0.9f);
  Vec2 top = layer->convertToWorldSpace({300, 768});
  EXPECT_NEAR(top.x, 300.0f, 1e-3f);
  EXPECT_NEAR(top.y, 768.0f, 1e-3f);
  Vec2 bottom = layer->convertToWorldSpace({0, 0});
  EXPECT_NEAR(bottom.y, 768.0f * 0.1f, 1e-3f);
  layer->setScale(1.0f);
  layer->setPosition(10, 20);  // the anchor does not move the position
  EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(10, 20));
  LayerColor* tint = LayerColor::create({123, 23, 22, 2}, 200, 100);
  tint->setScale(0.5f);  // about its centre
  expectRect(tint->getBoundingBox(), 50, 25, 100, 50);
  EXPECT_EQ(tint->getOpacity(), 2);
}

TEST_F(CoreTest, UnattachedAndRemovedNodesAreFreedAtTheEndOfTheStep) {
  std::vector<std::string> out;
  int freed = 0;
  auto* loose = autorelease(new Named(&out, "loose"));
  loose->freed_ = &freed;
  auto* kept = autorelease(new Named(&out, "kept"));
  kept->freed_ = &freed;
  layer->addChild(kept);
  auto* child = autorelease(new Named(&out, "child"));
  child->freed_ = &freed;
  kept->addChild(child);
  frames(1);
  EXPECT_EQ(freed, 1);
  kept->removeFromParent();
  EXPECT_EQ(kept->getParent(), nullptr);
  EXPECT_FALSE(child->isRunning());
  EXPECT_EQ(freed, 1);  // still valid until the step ends
  frames(1);
  EXPECT_EQ(freed, 3);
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
  EXPECT_EQ(pics.sizeOf("I like it.png"), Size(7, 8));
  Sprite* a = Sprite::create("Tidora_Door.png");
  Sprite* b = Sprite::create("Tidora_Door.png");
  Sprite* c = Sprite::create("Nowhere.png");
  EXPECT_EQ(a->getContentSize(), Size(120, 240));
  EXPECT_EQ(b->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(c->getContentSize(), Size(64, 64));
  EXPECT_TRUE(pics.isPlaceholder("Nowhere.png"));
  int doorLines = 0;
  for (auto& l : logs.lines) doorLines += l.find("Tidora_Door.png") != std::string::npos;
  EXPECT_EQ(doorLines, 1);
  a->setPosition(5, 6);
  a->setRotation(30);
  a->setTexture("Nowhere.png");
  EXPECT_EQ(a->getContentSize(), Size(64, 64));
  EXPECT_EQ(a->getPosition(), Vec2(5, 6));
  EXPECT_EQ(a->getRotation(), 30.0f);

  // Only what was asked for and is in no manifest line; a later declaration settles it.
  EXPECT_EQ(pics.undeclaredAsked(), std::vector<std::string>{"Nowhere.png"});
  pics.declare("Nowhere.png", Size(10, 10));
  EXPECT_TRUE(pics.undeclaredAsked().empty());
  pics.sizeOf("Nowhere.png");
  EXPECT_TRUE(pics.undeclaredAsked().empty());
}

TEST_F(CoreTest, NodesRemovedByTimersAndActionsStopAtOnceWithinTheFrame) {
  // Due in the same frame: a timer removes a sibling whose timer and action are still to come;
  // an action call-back removes its own node's parent with steps of its chain still pending.
  Node* remover = Node::create();
  Node* victim = Node::create();
  Node* inner = Node::create();
  layer->addChild(remover);
  layer->addChild(victim);
  victim->addChild(inner);
  int victimRuns = 0, pendingSteps = 0;
  remover->scheduleKeyed(
      coretest::keyOf(remover), [victim](float) { victim->removeFromParent(); }, 0, false, 0.1f);
  victim->scheduleKeyed(
      coretest::keyOf(victim), [&](float) { ++victimRuns; }, 0, false, 0.1f);
  victim->runAction(Seq(DelayTime(0.1f), CallFunc([&] { ++victimRuns; })));
  Node* host = Node::create();
  layer->addChild(host);
  Node* self = Node::create();
  host->addChild(self);
  self->runAction(Seq(DelayTime(0.05f), CallFunc([host] { host->removeFromParent(); }),
                      CallFunc([&] { ++pendingSteps; }), DelayTime(0.1f),
                      CallFunc([&] { ++pendingSteps; })));
  frames(60);  // ASan: nothing touches the freed nodes
  EXPECT_EQ(victimRuns, 0);
  EXPECT_EQ(pendingSteps, 0);
  EXPECT_EQ(layer->getChildrenCount(), 1u);
  EXPECT_EQ(dir()->getScheduler()->size(), 0u);
}
