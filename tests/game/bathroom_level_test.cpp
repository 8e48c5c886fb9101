// Level 11, the bathroom, played from the level map to its end as a player would: the floor, the
// sink, the toilet and the tub; once straight through, and once with every tool taken again after
// its step and every fixture tapped twice, which must change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "scenes/home/BathRoom_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

namespace {

using eng::Point;

class Bathroom : public testkit::LevelTest<BathRoom_View> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Enter(11));
    b = scene;
  }

  std::size_t Nodes(const std::string& picture) { return game.h().findByPicture(picture).size(); }
  // One stroke from `from`, then to and fro across `centre` for `secs` (one move a frame).
  void Rub(Point from, Point centre, float reach, double secs) {
    testkit::rub(game.h(), centre, reach, 12, secs, from);
  }
  // The last burst shows on `spot`.
  void Expect_Burst_On(const eng::Node* spot) {
    ASSERT_FALSE(game.rec().bursts.empty());
    EXPECT_FLOAT_EQ(game.rec().bursts.back().x, spot->x());
    EXPECT_FLOAT_EQ(game.rec().bursts.back().y, spot->y());
  }

  // The whole level. With `retake`, each fixture is tapped twice and each tool is taken again
  // (and worked again) once its step is done.
  void Play(bool retake);

  BathRoom_View* b = nullptr;
};

void Bathroom::Play(bool retake) {
  const Point mop{516, 486};  // the mop head lies 270 below the finger, on the puddle

  // Floor: the cleaner stands beside the panel at 3 s with the hand on it.
  game.seconds(2.8);
  EXPECT_EQ(b->Water_Cleaner->position(), Point(300, 388));
  EXPECT_TRUE(b->Hint_Hand->isShown());
  EXPECT_FLOAT_EQ(b->Hint_Hand->angle(), -90.0f);
  Tap(b->Water_Cleaner);
  EXPECT_EQ(b->Drag_Mode, 1);
  Rub({600, 480}, mop, 60, 2.5);
  EXPECT_EQ(b->Puddle->alpha(), 0);
  EXPECT_EQ(b->Drag_Mode, 100);
  EXPECT_EQ(Bursts(), 1u);
  Expect_Burst_On(b->Puddle);
  EXPECT_EQ(b->Stage, 1);
  if (retake) {
    Tap(b->Tools.Picture());
    Rub({600, 480}, mop, 60, 0.5);
  }
  game.seconds(4.0);
  EXPECT_EQ(b->Stage, 2);
  EXPECT_FLOAT_EQ(b->Hint_Hand->angle(), 90.0f);
  EXPECT_EQ(b->Tools.Pane()->position(), Point(-400, 0));

  // Sink: three buttons, one after the other.
  Tap(b->Sink_Picture);
  EXPECT_EQ(b->Stage, 100);
  if (retake) Tap(b->Sink_Picture);
  game.seconds(3.0);
  EXPECT_EQ(b->Sink.Sheet.Pane()->position(), Point(0, 0));
  EXPECT_TRUE(b->Sink_Buttons[0]->isEnabled());
  EXPECT_FALSE(b->Sink_Buttons[1]->isEnabled());
  Tap(b->Sink_Buttons[0]);
  EXPECT_EQ(b->Drag_Mode, 2);
  EXPECT_FALSE(b->Sink_Buttons[0]->isEnabled());
  Rub({700, 300}, b->Sink.Spots[0]->position(), 60, 3.0);
  EXPECT_EQ(b->Stage, 3);
  EXPECT_EQ(Bursts(), 2u);
  if (retake) {
    // The used button is hidden and the others wait their turn.
    for (eng::Node* button : b->Sink.Tools) game.tap(button->position());
    EXPECT_EQ(b->Drag_Mode, 100);
  }
  game.seconds(1.5);
  Tap(b->Sink_Buttons[1]);
  EXPECT_EQ(b->Drag_Mode, 3);
  game.h().drag(Point{800, 300}, b->Sink.Spots[1]->position(), 0.5);
  EXPECT_EQ(b->Drag_Mode, 100);
  game.seconds(3.0);
  EXPECT_EQ(Bursts(), 3u);
  Expect_Burst_On(b->Sink.Spots[1]);
  EXPECT_EQ(b->Sink.Spots[1]->alpha(), 255);  // the spray leaves it for the cloth
  EXPECT_EQ(b->Stage, 4);
  game.seconds(1.0);
  Tap(b->Sink_Buttons[2]);
  Rub({700, 300}, b->Sink.Spots[2]->position(), 40, 3.0);
  EXPECT_EQ(b->Sink.Spots[1]->alpha(), 0);
  EXPECT_EQ(b->Sink.Spots[2]->alpha(), 0);
  EXPECT_EQ(b->Stage, 5);
  EXPECT_EQ(b->Sink_Picture->pictureName(), "Tidora_bathroom_SinkClean.png");
  EXPECT_EQ(Bursts(), 4u);
  game.seconds(2.5);
  EXPECT_EQ(b->Sink.Sheet.Pane()->position(), Point(0, -1500));
  if (retake) {
    Tap(b->Sink_Picture);
    for (eng::Node* button : b->Sink.Tools) game.tap(button->position());
  }

  // Toilet: the brush, the spray bottle, then tool 3 rubs the sprayed spot.
  Tap(b->Toilet_Picture);
  if (retake) Tap(b->Toilet_Picture);
  game.seconds(3.0);
  EXPECT_EQ(b->Stage, 6);
  auto tool = [this](BathRoom_View::CloseUp& c, int k) { return At(c.Tools[k - 1]); };
  game.h().drag(tool(b->Toilet, 1), b->Toilet.Spots[0]->position(), 0.5);
  EXPECT_EQ(b->Drag_Mode, 100);
  if (retake) game.h().drag(tool(b->Toilet, 1), b->Toilet.Spots[0]->position(), 0.5);
  game.seconds(5.0);
  EXPECT_FLOAT_EQ(b->Toilet.Spots[0]->scaleX(), 0.0f);
  EXPECT_EQ(b->Stage, 7);
  EXPECT_EQ(Bursts(), 5u);
  game.h().drag(tool(b->Toilet, 2), b->Toilet.Spots[1]->position(), 0.5);
  EXPECT_EQ(b->Drag_Mode, 100);
  if (retake) game.h().drag(tool(b->Toilet, 2), b->Toilet.Spots[1]->position(), 0.5);
  game.seconds(4.0);
  EXPECT_EQ(b->Stage, 8);
  EXPECT_EQ(Bursts(), 6u);
  // The toilet's tools are held by the handle: the box lies left of and above the finger.
  const Point handle{530, 370};
  Rub(tool(b->Toilet, 3), handle, 40, 2.0);
  EXPECT_EQ(b->Toilet.Spots[1]->alpha(), 0);
  EXPECT_EQ(b->Toilet_Picture->pictureName(), "Tidora_bathroom_ToiletClean.png");
  EXPECT_EQ(Bursts(), 7u);
  if (retake) Rub(tool(b->Toilet, 3), handle, 40, 0.5);
  game.seconds(2.5);
  EXPECT_EQ(b->Stage, 9);
  EXPECT_EQ(b->Toilet.Sheet.Pane()->position(), Point(0, -1500));

  // Tub: tool 1 rubs, the shower aims at the hand beside spot 2, tool 3 rubs it.
  Tap(b->Tub_Picture);
  if (retake) Tap(b->Tub_Picture);
  game.seconds(3.0);
  EXPECT_EQ(b->Stage, 11);
  Rub(tool(b->Tub, 1), b->Tub.Spots[0]->position(), 60, 2.0);
  EXPECT_EQ(b->Tub.Spots[0]->alpha(), 0);
  EXPECT_EQ(Bursts(), 8u);
  if (retake) Rub(tool(b->Tub, 1), b->Tub.Spots[0]->position(), 60, 0.5);
  game.seconds(1.5);
  EXPECT_EQ(b->Stage, 12);
  game.tap(tool(b->Tub, 2));
  game.seconds(1.0);  // the hand now bobs beside spot 2
  game.h().drag({400, 300}, At(b->Hint_Hand), 0.5);
  EXPECT_EQ(b->Drag_Mode, 100);
  EXPECT_EQ(b->Tub.Spots[1]->alpha(), 255);
  if (retake) game.h().drag(tool(b->Tub, 2), {690, 451}, 0.5);
  game.seconds(4.0);
  EXPECT_EQ(b->Stage, 13);
  EXPECT_EQ(Bursts(), 9u);
  Expect_Burst_On(b->Tub.Spots[1]);
  // Tool 3: one stroke leaves spot 2 just short of clean; the next cleans it at its first
  // contact, which is no rubbing move and starts no work sound.
  const eng::Sprite* spot2 = b->Tub.Spots[1];
  const Point tool3 = tool(b->Tub, 3);
  const Point c = spot2->position();
  game.h().down(tool3.x, tool3.y);
  for (int i = 0; i < 300 && spot2->alpha() > 10; ++i)
    game.h().move(c.x + (i % 2 ? 60.0f : -60.0f), c.y);
  game.h().up(c.x, c.y);
  ASSERT_EQ(spot2->alpha(), 7);
  const std::size_t loops = Effects("Rubbing.mp3");
  game.h().drag(c, c + Point(4, 0), 0.1);
  EXPECT_EQ(spot2->alpha(), 0);
  EXPECT_EQ(Effects("Rubbing.mp3"), loops);
  EXPECT_EQ(b->Tub_Picture->pictureName(), "Tidora_bathtub_Clean.png");
  EXPECT_EQ(Bursts(), 10u);
  if (retake) Rub(tool(b->Tub, 3), b->Tub.Spots[1]->position(), 60, 0.5);
  // Every tap that took something clicked; a retake takes nothing.
  EXPECT_EQ(Taps(), 13u);
}

TEST_F(Bathroom, PlaysFromTheLevelMapToItsEnd) {
  Play(false);
  // The tub leaves 1.5 s after its last spot; 1 s later the panel opens, 0.5 s later the rating.
  ASSERT_TRUE(game.waitUntil([this] { return b->Stage == 14; }, 2.0));
  EXPECT_EQ(b->Drag_Mode, 100);
  EXPECT_FALSE(Setting_BathRoom_View->panel_open);
  game.seconds(1.0);
  EXPECT_EQ(b->Tub.Sheet.Pane()->position(), Point(0, -1500));
  EXPECT_TRUE(Setting_BathRoom_View->panel_open);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 0u);
  game.seconds(0.5);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);

  // Every step burst with glitter; every rubbing stroke ran the work sound.
  EXPECT_EQ(Effects("spa_glitter.mp3"), 10u);
  EXPECT_GE(Effects("Rubbing.mp3"), 6u);
  EXPECT_FALSE(Is_Effect_Sound_Playing);
  EXPECT_TRUE(game.leaveLevelByBackKey());
}

TEST_F(Bathroom, StepsAreNotRepeatedByRetakesOrSecondTaps) {
  Play(true);
  game.seconds(5.0);
  EXPECT_EQ(b->Stage, 14);
  EXPECT_EQ(Bursts(), 10u);
  EXPECT_TRUE(Setting_BathRoom_View->panel_open);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);
  // One close-up of each fixture, all gone below the window.
  EXPECT_EQ(Nodes("Tidora_bathroom_sink_dast_1.png"), 1u);
  EXPECT_EQ(Nodes("Tidora_bathroom_Toilet.png"), 1u);
  EXPECT_EQ(Nodes("Tidora_bathtubSheet.png"), 1u);
  for (auto* c : {&b->Sink, &b->Toilet, &b->Tub}) {
    EXPECT_EQ(c->Sheet.Pane()->position(), Point(0, -1500));
  }
}

TEST_F(Bathroom, TheCleanerTakenDuringItsEntranceStaysInTheFinger) {
  // At 2.2 s the cleaner waits on the panel for its move out (2.5 s to 3 s).
  game.seconds(2.2);
  const Point on_panel = At(b->Water_Cleaner);
  game.h().down(on_panel.x, on_panel.y);
  ASSERT_EQ(b->Drag_Mode, 1);
  game.seconds(0.4);
  game.h().move(600, 600);
  game.seconds(0.3);  // within the entrance move's time
  EXPECT_EQ(b->Water_Cleaner->position(), Point(580, 460));
  game.h().up(600, 600);
}

}  // namespace
