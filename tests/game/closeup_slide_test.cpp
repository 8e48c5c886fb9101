// Slide-in close-up layers on their own, in a bare play scene.
#include <gtest/gtest.h>

#include "eng/engine.h"
#include "eng/headless.h"
#include "scenes/home/PlayScene.h"
#include "scenes/home/SlideCloseUp.h"

namespace {

using eng::Point;

class CloseUpScene : public PlayScene, public Scene_Factories<CloseUpScene> {
 public:
  CloseUpScene() : PlayScene(Look{}, "CloseUpScene") {}

  SlideCloseUp Near;  // parked above the screen
  SlideCloseUp Far;   // parked far off
  eng::Sprite* Plate = nullptr;

 protected:
  void Build() override {
    Near.Build(*this, {0, 1500}, 100);
    Plate = Near.Add("closeup_plate.png", {300, 200}, 0, 1);
    Far.Build(*this, {0, 15000}, 100);
  }
};

class CloseUp : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.launch();
    scene = CloseUpScene::createScene();
    ASSERT_NE(scene, nullptr);
    eng::Runtime::instance()->startWith(scene);
    driver.frames(1);
    layer = static_cast<CloseUpScene*>(scene->children().front());
  }
  Point At(const SlideCloseUp& c) const { return c.Pane()->position(); }

  eng::Headless driver{{}, nullptr};
  eng::Scene* scene = nullptr;
  CloseUpScene* layer = nullptr;
};

TEST_F(CloseUp, WaitsParkedWithItsChildrenAnsweringAtTheirDesignPoints) {
  driver.seconds(2);
  EXPECT_EQ(At(layer->Near), Point(0, 1500));
  EXPECT_FALSE(layer->Near.Is_Open());
  EXPECT_FALSE(layer->Near.Is_Moving());
  // Drawn far above the window, yet its box is in the close-up's own space.
  EXPECT_TRUE(SlideCloseUp::Hit(layer->Plate, {300, 200}));
  EXPECT_FALSE(SlideCloseUp::Hit(layer->Plate, {300, 1700}));
  // A full-window sheet that is nearly transparent and does not shrink with the design grid.
  const eng::ColourPane* sheet = layer->Near.Pane();
  EXPECT_EQ(sheet->extent(), eng::Extent(1024, 768));
  EXPECT_EQ(sheet->colour().a, 2);
  EXPECT_EQ(sheet->depth(), 100);
  // Points of the scene layer in the parked close-up's space are shifted by its place.
  EXPECT_EQ(layer->Near.To_Local({300, 200}), Point(300, -1300));
}

TEST_F(CloseUp, SlidesInAfterItsDelayAndOutAgain) {
  ASSERT_TRUE(layer->Near.Open(0.5f, 0.5f));
  EXPECT_TRUE(layer->Near.Is_Open());
  driver.frames(30);
  EXPECT_EQ(At(layer->Near), Point(0, 1500));  // still waiting
  driver.frames(15);
  EXPECT_NEAR(At(layer->Near).y, 750.0f, 0.01f);  // a plain move: halfway at half time
  driver.frames(15);
  EXPECT_EQ(At(layer->Near), Point(0, 0));
  EXPECT_FALSE(layer->Near.Is_Moving());
  EXPECT_EQ(layer->Near.To_Local({300, 200}), Point(300, 200));

  layer->Near.Close({0, 1500}, 0.0f, 1.0f);
  EXPECT_TRUE(layer->Near.Is_Open());  // the flag is the scene's to clear
  driver.frames(30);
  EXPECT_NEAR(At(layer->Near).y, 750.0f, 0.01f);
  driver.frames(30);
  EXPECT_EQ(At(layer->Near), Point(0, 1500));
  driver.seconds(2);
  EXPECT_EQ(At(layer->Near), Point(0, 1500));

  // A jump away takes effect in the frame it is asked for.
  ASSERT_TRUE(layer->Far.Open(0.0f, 0.5f));
  driver.seconds(1);
  layer->Far.Close({0, 1500}, 0.0f, 0.0f);
  driver.frames(1);
  EXPECT_EQ(At(layer->Far), Point(0, 1500));
}

TEST_F(CloseUp, SecondOpenWhileMovingIsRefusedAndALaterCloseWins) {
  ASSERT_TRUE(layer->Near.Open(0.0f, 0.5f));
  driver.frames(15);
  const Point halfway = At(layer->Near);
  EXPECT_FALSE(layer->Near.Open(0.0f, 2.0f));  // a second tap: the first slide goes on
  driver.frames(15);
  EXPECT_EQ(At(layer->Near), Point(0, 0));
  EXPECT_GT(halfway.y, 0.0f);

  // The other close-up moves on its own meanwhile.
  ASSERT_TRUE(layer->Far.Open(0.0f, 0.5f));
  driver.frames(10);
  layer->Near.Close({0, 1500}, 0.0f, 0.5f);
  driver.frames(20);
  EXPECT_EQ(At(layer->Far), Point(0, 0));

  // Sent away while still sliding in: it ends where it was sent last, even though the longer
  // opening slide would still be running.
  layer->Near.Clear_Open();
  driver.frames(30);
  ASSERT_TRUE(layer->Near.Open(0.0f, 2.0f));
  driver.frames(30);
  layer->Near.Close({0, 1500}, 0.0f, 0.5f);
  driver.seconds(3);
  EXPECT_EQ(At(layer->Near), Point(0, 1500));
}

}  // namespace
