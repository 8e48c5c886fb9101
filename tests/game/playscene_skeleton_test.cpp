// The shared frame of every play scene, on the bedroom.
#include "playscene_fixture.h"

using playscene_test::BedroomFixture;

namespace {

class SkeletonTest : public BedroomFixture {};

TEST_F(SkeletonTest, BackKeyIsDeadForOneSecondThenLeavesOnce) {
  Start();
  h->seconds(0.5);
  h->key(6);
  EXPECT_EQ(CountClass("PlayArea_Exit_Loading"), 0);
  EXPECT_EQ(h->rec().countHost("hide_RectAngle_BannerAd"), 0u);

  h->seconds(0.6);
  h->key(6);
  EXPECT_EQ(CountClass("PlayArea_Exit_Loading"), 1);
  EXPECT_EQ(h->rec().countHost("hide_RectAngle_BannerAd"), 1u);
  EXPECT_FALSE(IS_KeyBack_Enabled);

  h->key(6);
  EXPECT_EQ(CountClass("PlayArea_Exit_Loading"), 1);
}

TEST_F(SkeletonTest, SqueezeKeepsTheTopEdgeAndHitsWhatIsDrawn) {
  eng::Headless::Options o;
  o.hostScale = 0.9f;
  Start(o);
  h->frames(3);
  BedRoom_View* room = Room();
  EXPECT_FLOAT_EQ(room->scaleX(), 1.0f);
  EXPECT_FLOAT_EQ(room->scaleY(), 0.9f);
  const eng::Point top = room->localToWorld({512, 768});
  EXPECT_NEAR(top.y, 768.0f, 1e-3);
  const eng::Point bottom = room->localToWorld({512, 0});
  EXPECT_NEAR(bottom.y, 768.0f * 0.1f, 1e-3);

  // Litter low in the room is drawn well away from its unsqueezed box; a tap where it is drawn
  // still takes it once the bin is in.
  h->seconds(3.0);
  eng::Sprite* item = room->Litter.Item(0);
  const eng::Point drawn = room->localToWorld(item->position());
  ASSERT_FALSE(item->bounds().contains(drawn));
  h->down(drawn.x, drawn.y);
  EXPECT_EQ(item->tag(), 2);
  h->up(drawn.x, drawn.y);
}

TEST_F(SkeletonTest, TouchOnNothingStillMovesAndLifts) {
  Start();
  BedRoom_View* room = Room();
  h->down(600, 600);
  h->move(620, 610);
  EXPECT_EQ(room->Finger_Sprite->position(), eng::Point(620, 610));
  Is_Effect_Sound_Playing = true;
  h->up(620, 610);
  EXPECT_FALSE(Is_Effect_Sound_Playing);

  // A cancel ends the stroke the same way.
  h->down(600, 600);
  Is_Effect_Sound_Playing = true;
  h->cancel(600, 600);
  EXPECT_FALSE(Is_Effect_Sound_Playing);
}

TEST_F(SkeletonTest, LeavingTakesListenersTheWorkSoundAndThePanelGlobalAlong) {
  Start();
  ASSERT_NE(Setting_BedRoom_View, nullptr);
  Room()->Work_Sound_Start("Rubbing.mp3");
  ASSERT_EQ(LoopsPlaying(), 1u);
  eng::Runtime::instance()->switchTo(eng::Scene::make());
  h->frames(2);
  EXPECT_FALSE(Is_Effect_Sound_Playing);
  EXPECT_EQ(LoopsPlaying(), 0u);
  EXPECT_EQ(eng::Runtime::instance()->input()->listenerCount(), 0u);
  // The panel went with the scene; its global points at nothing.
  EXPECT_EQ(Setting_BedRoom_View, nullptr);
}

TEST_F(SkeletonTest, TheNextSceneStartsWithItsOwnPanelAndNoStaleLoopFlag) {
  Start();
  Setting_Playarea* first = Setting_BedRoom_View;
  ASSERT_NE(first, nullptr);
  // A flag left set (a stroke held while a scene was replaced) would keep the next scene's work
  // sound from ever starting.
  Is_Effect_Sound_Playing = true;
  eng::Runtime::instance()->switchTo(BedRoom_View::createScene());
  EXPECT_FALSE(Is_Effect_Sound_Playing);
  h->frames(2);
  // The scene that left does not clear the panel of the one that came after it.
  ASSERT_NE(Setting_BedRoom_View, nullptr);
  EXPECT_NE(Setting_BedRoom_View, first);
}

}  // namespace

namespace {

// A scene that reads the window in its own values, as a scene placing design points there does.
class ValuesProbe : public PlayScene, public Scene_Factories<ValuesProbe> {
 public:
  ValuesProbe() : PlayScene(Look{}, "ValuesProbe") {}
  eng::Extent Seen_In_Values;
  eng::Point Placed_In_Values;

 protected:
  void Init_Values() override {
    Seen_In_Values = Window_Size;
    Placed_In_Values = shell::Design(Design_Point(512, 384));
  }
};

class ProbeSkeletonTest : public playscene_test::SceneFixture<ValuesProbe> {};

TEST_F(ProbeSkeletonTest, OwnValuesAreSetWithTheWindowSizeKnown) {
  Start();
  ASSERT_NE(Layer(), nullptr);
  EXPECT_EQ(Layer()->Seen_In_Values, eng::Extent(1024, 768));
  EXPECT_EQ(Layer()->Placed_In_Values, eng::Point(512, 384));
}

}  // namespace
