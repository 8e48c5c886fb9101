// Pop-in close-up layers on their own, in a bare play scene that builds one when a task begins.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "eng/engine.h"
#include "eng/headless.h"
#include "scenes/home/PlayScene.h"
#include "scenes/home/PopCloseUp.h"

namespace {

using eng::Point;

class PopScene : public PlayScene, public Scene_Factories<PopScene> {
 public:
  PopScene() : PlayScene(Look{}, "PopScene") {}

  // The task begins: the window pops open with one item and its hand.
  bool Begin(float settle = 1.0f) {
    if (!Window.Build(*this, 500, "closeup_panel.png", settle)) return false;
    Cup = Window.Add("closeup_cup.png", kCupAt);
    Window.Add_Hint({kCupAt.x, kCupAt.y + 100});
    return true;
  }

  // The cup's design point, and where that is in window units in a 1024 x 768 window.
  static constexpr Design_Point kCupAt{700, 300};
  static constexpr Point kCup{700, 300};
  PopCloseUp Window;
  eng::Sprite* Cup = nullptr;
  // What the scene's own touch handler saw: was each touch on the cup's box?
  std::vector<bool> Downs;

 protected:
  void Touch_Began(Point p, eng::Finger*) override { Downs.push_back(PopCloseUp::Hit(Cup, p)); }
};

class PopIn : public ::testing::Test {
 protected:
  void Start(eng::Extent window = {1024, 768}) {
    driver.launch();
    auto* runtime = eng::Runtime::instance();
    runtime->setSurface(eng::Surface::make("Vexmora"));
    runtime->surface()->setDesignSize(window.width, window.height, eng::Fit::Stretch);
    eng::Scene* scene = PopScene::createScene();
    ASSERT_NE(scene, nullptr);
    runtime->startWith(scene);
    driver.frames(1);
    s = static_cast<PopScene*>(scene->children().front());
  }
  float Scale() const { return s->Window.Pane()->scale(); }
  int Panes() const {
    int n = 0;
    eng::walkTree(s, [&n](eng::Node* node) { n += std::string(node->kind()) == "ColourPane"; });
    return n;
  }

  eng::Headless driver{{}, nullptr};
  PopScene* s = nullptr;
};

TEST_F(PopIn, GrowsOutOfNothingPastItsSizeAndSettles) {
  Start();
  EXPECT_FALSE(s->Window.Built());
  ASSERT_TRUE(s->Begin());
  const eng::ColourPane* pane = s->Window.Pane();
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  EXPECT_EQ(pane->position(), Point(0, 0));
  EXPECT_EQ(pane->pivot(), Point(0.5f, 0.5f));  // it grows out of the window's middle
  EXPECT_EQ(pane->extent(), eng::Extent(1024, 768));
  EXPECT_EQ(pane->colour().a, 2);
  EXPECT_EQ(pane->depth(), 500);
  EXPECT_EQ(pane->parent(), s);
  // Backdrop, panel, the item, and the hand last, each ready.
  const std::vector<eng::Node*> children = pane->children();
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[0], s->Window.Backdrop());
  EXPECT_EQ(s->Window.Backdrop()->pictureName(), "Tidora_Black_BG.jpg");
  EXPECT_EQ(s->Window.Backdrop()->position(), Point(512, 384));
  EXPECT_EQ(children[1], s->Window.Panel_Picture());
  EXPECT_EQ(s->Window.Panel_Picture()->position(), Point(512, 430));
  EXPECT_EQ(children[2], s->Cup);
  EXPECT_EQ(children[3], s->Window.Hint());
  for (const eng::Node* child : children) EXPECT_EQ(child->tag(), 1);

  // Started between frames, it counts from the last one: each frame is 1/60 s of growing.
  driver.frames(15);
  EXPECT_NEAR(Scale(), 1.05f * 15 / 30, 1e-4);  // plain scalings, no curve
  driver.frames(15);
  EXPECT_FLOAT_EQ(Scale(), 1.05f);
  driver.frames(18);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(s->Window.Is_Moving());
  EXPECT_TRUE(s->Window.Is_Open());

  // Built once: a second start of the task makes no second window.
  EXPECT_FALSE(s->Begin());
  EXPECT_EQ(Panes(), 1);
}

TEST_F(PopIn, ChildrenAnswerAtTheirDesignPlacesWhileItOpensAndTheLayerTakesNoTouch) {
  Start();
  ASSERT_TRUE(s->Begin());
  driver.frames(6);
  ASSERT_LT(Scale(), 0.3f);
  // The cup is drawn near the middle of the window, yet its box stands at its design place.
  const Point drawn = s->Window.Pane()->localToWorld(PopScene::kCup);
  EXPECT_LT(drawn.x, 600.0f);
  driver.tap(PopScene::kCup.x, PopScene::kCup.y);
  driver.tap(drawn.x, drawn.y);
  driver.seconds(1);
  driver.tap(PopScene::kCup.x, PopScene::kCup.y);
  // Every touch reached the scene's handler: the window over it took none.
  EXPECT_EQ(s->Downs, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(s->Window.To_Local(PopScene::kCup), PopScene::kCup);
}

TEST_F(PopIn, ClosesThroughTheOvershootAndStaysAtScaleZero) {
  Start();
  ASSERT_TRUE(s->Begin());
  driver.seconds(1);
  s->Window.Close(1.5f, 0.5f);
  EXPECT_FALSE(s->Window.Is_Open());
  driver.seconds(1.5);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);  // waits its delay
  driver.seconds(0.5);
  EXPECT_FLOAT_EQ(Scale(), 1.05f);
  driver.seconds(0.15);
  EXPECT_NEAR(Scale(), 0.525f, 1e-4);
  driver.seconds(0.15);
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  s->Window.Close(0.0f, 0.3f);  // only the first close counts
  driver.seconds(5);
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  // Kept: still on the scene layer, its children too, and never built again.
  EXPECT_EQ(s->Window.Pane()->parent(), s);
  EXPECT_EQ(s->Window.Pane()->childCount(), 4u);
  EXPECT_TRUE(s->Window.Built());
  EXPECT_FALSE(s->Begin());
  EXPECT_EQ(Panes(), 1);
  // The boxes do not shrink with the layer: what silences a closed window is the scene.
  EXPECT_TRUE(PopCloseUp::Hit(s->Cup, PopScene::kCup));
}

TEST_F(PopIn, AClosingDuringTheOpeningDropsTheOpening) {
  Start();
  ASSERT_TRUE(s->Begin());
  driver.seconds(0.4);
  s->Window.Close(0.0f, 0.3f);
  driver.seconds(0.3);
  EXPECT_FLOAT_EQ(Scale(), 1.05f);
  driver.seconds(0.3);
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  driver.seconds(1);
  EXPECT_FLOAT_EQ(Scale(), 0.0f);  // the opening's settle step never comes back
}

TEST_F(PopIn, ABareOneWaitsClosedUntilItIsOpenedAndOpensOnce) {
  Start();
  ASSERT_TRUE(s->Window.Build_Closed(*s, 1000));
  EXPECT_FALSE(s->Window.Build_Closed(*s, 1000));
  // The layer alone, its children the scene's own.
  EXPECT_EQ(s->Window.Pane()->childCount(), 0u);
  EXPECT_EQ(s->Window.Backdrop(), nullptr);
  EXPECT_FALSE(s->Window.Is_Open());
  eng::Sprite* part = s->Window.Add("closeup_cup.png", PopScene::kCupAt);
  driver.seconds(2);
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  EXPECT_TRUE(PopCloseUp::Hit(part, PopScene::kCup));

  ASSERT_TRUE(s->Window.Open());
  EXPECT_TRUE(s->Window.Is_Open());
  EXPECT_FALSE(s->Window.Open());
  driver.seconds(0.5);
  EXPECT_FLOAT_EQ(Scale(), 1.05f);
  driver.seconds(0.3);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  s->Window.Close(0.0f, 0.5f);
  EXPECT_FALSE(s->Window.Is_Open());
  driver.seconds(0.8);
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  EXPECT_FALSE(s->Window.Open());  // closed for good
  driver.seconds(1);
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

TEST_F(PopIn, SettlesAtTheMeanDesignScaleInALargerWindow) {
  Start({2048, 1536});
  ASSERT_TRUE(s->Begin(shell::Mean_Scale()));
  EXPECT_EQ(s->Window.Pane()->extent(), eng::Extent(2048, 1536));
  driver.seconds(0.5);
  EXPECT_FLOAT_EQ(Scale(), 2.1f);
  driver.seconds(0.3);
  EXPECT_FLOAT_EQ(Scale(), 2.0f);
  // Items are scaled by the window factors at their design points.
  EXPECT_EQ(s->Cup->position(), Point(1400, 600));
  EXPECT_FLOAT_EQ(s->Cup->scaleX(), 2.0f);
  s->Window.Close(0.0f, 0.3f);
  driver.seconds(0.3);
  EXPECT_FLOAT_EQ(Scale(), 1.05f);
  driver.seconds(0.3);
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

TEST_F(PopIn, ItsHandBobsAboveATargetAndCanGlideOverUnseen) {
  Start();
  ASSERT_TRUE(s->Begin());
  eng::Sprite* hand = s->Window.Hint();
  EXPECT_TRUE(hand->isShown());
  EXPECT_FLOAT_EQ(hand->angle(), 0.0f);
  const Point cup = PopScene::kCup;
  // Placed above the cup and bobbing, without a show of its own.
  s->Window.Hint_At(cup, {.start = {0, 100},
                          .first = {0, 100},
                          .second = {0, 50},
                          .stop_first = false,
                          .reveal = HintMotion::Reveal::Never});
  driver.seconds(1.0);
  EXPECT_EQ(hand->position(), cup + Point(0, 50));
  EXPECT_TRUE(hand->isShown());

  s->Window.Hint_Hide();
  EXPECT_FALSE(hand->isShown());
  const Point from = hand->position();
  driver.seconds(0.5);
  EXPECT_EQ(hand->position(), from);  // hiding stops it

  // Glides from where it stands to a new target unseen, shows, then bobs there.
  const Point next{300, 400};
  s->Window.Hint_At(next, {.first = {0, 100},
                           .second = {0, 50},
                           .stop_first = false,
                           .place_first = false,
                           .reveal = HintMotion::Reveal::Between_Moves});
  driver.seconds(0.25);
  EXPECT_FALSE(hand->isShown());
  EXPECT_GT(hand->position().x, next.x);
  driver.seconds(0.25);
  EXPECT_EQ(hand->position(), next + Point(0, 100));
  EXPECT_TRUE(hand->isShown());
  driver.seconds(1);
  EXPECT_TRUE(hand->isShown());
}

}  // namespace
