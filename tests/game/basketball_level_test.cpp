// Level 10, the basketball court, played from the level map to its end as a player would: the
// litter, the floor, the balls and the stand; and the ways a player can stray from the straight
// path (litter and balls let go short of their goal, the stand's parts tapped too early).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/Globals.h"
#include "eng/canvas.h"
#include "scenes/outdoor/BasketBall_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

namespace {

using eng::Point;
using Task = BasketBall_View::Task;

const Point kBin{890, 390};  // the bin's mouth

class Court : public testkit::LevelTest<BasketBall_View> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Enter(10));
    c = scene;
  }

  Point Hand() { return c->Hint_Hand->position(); }
  // The hint hand's box lies wholly inside the window.
  bool Hand_On_Screen() {
    const eng::Box b = c->Hint_Hand->bounds();
    return b.left() >= 0 && b.right() <= 1024 && b.bottom() >= 0 && b.top() <= 768;
  }
  std::size_t Rubbing_Loops() { return Effects("Rubbing.mp3"); }
  static eng::Rgba Texel(const CheckpointEraser& e, Point p) {
    return e.Texture()->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  static bool Clear(const CheckpointEraser& e) {
    const std::vector<std::uint8_t>& rgba = e.Texture()->rgba();
    return std::all_of(rgba.begin(), rgba.end(), [](std::uint8_t v) { return v == 0; });
  }
  // How many of the eraser's checkpoints the probe meets for some touch inside the window, the
  // probe put where `probe_at` puts it for that touch.
  static int Reachable(const CheckpointEraser& e, const eng::Node* probe,
                       Point (*probe_at)(Point)) {
    const eng::Box box = probe->bounds();
    int reached = 0;
    for (int k = 0; k < e.Count(); ++k) {
      const eng::Box target = e.Checkpoint(k)->bounds();
      bool met = false;
      for (float x = 0; x < 1024 && !met; x += 4) {
        for (float y = 0; y < 768 && !met; y += 4) {
          eng::Box at = box;
          at.origin = at.origin + (probe_at({x, y}) - probe->position());
          met = at.overlaps(target);
        }
      }
      reached += met;
    }
    return reached;
  }

  // Every piece of litter into the bin, one stroke each.
  void Bin_Litter() {
    game.seconds(3.0);
    for (int i = 0; i < 10; ++i) Drag(At(c->Litter.Item(i)), kBin);
    ASSERT_EQ(c->Current, Task::Floor);
    game.seconds(4.1);  // the cleaner comes to rest
  }
  // Down at the path's start, then one move a frame along it (`step` units each) while `going`
  // holds, and up: the lift comes in the frame of the move that ended the task.
  void Stroke_While(const std::vector<Point>& path, float step,
                    const std::function<bool()>& going) {
    game.h().down(path[0].x, path[0].y);
    Point at = path[0];
    for (std::size_t i = 1; i < path.size() && going(); ++i) {
      const Point d = path[i] - at;
      const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(d.x, d.y) / step)));
      for (int j = 1; j <= n && going(); ++j) {
        const Point p = at + d * (static_cast<float>(j) / n);
        game.h().move(p.x, p.y);
      }
      at = path[i];
    }
    game.h().up(at.x, at.y);
  }
  // Takes the cleaner and erases the floor in strokes to and fro along the court, the mop head
  // 50 left of and 210 below the finger, until the floor is clean.
  void Erase_Floor() {
    if (c->Floor_Cleaner->tag() == 1) Tap(c->Floor_Cleaner);
    ASSERT_EQ(c->Floor_Cleaner->tag(), 2);
    std::vector<Point> path{c->Floor_Cleaner->position()};
    bool rightwards = false;
    for (float y : {540.0f, 480.0f, 420.0f, 360.0f, 310.0f}) {
      path.push_back({rightwards ? 110.0f : 1010.0f, y});
      path.push_back({rightwards ? 1010.0f : 110.0f, y});
      rightwards = !rightwards;
    }
    Stroke_While(path, 20, [this] { return c->Current == Task::Floor; });
    ASSERT_EQ(c->Current, Task::None) << "the floor is not clean";
  }
  // From the level map to the ball task with the balls at rest (10.1 s after the clean floor).
  void To_Balls() {
    ASSERT_NO_FATAL_FAILURE(Bin_Litter());
    ASSERT_NO_FATAL_FAILURE(Erase_Floor());
    ASSERT_EQ(c->Current, Task::None);
    game.seconds(10.1);
    ASSERT_EQ(c->Current, Task::Balls);
  }
  Point Rack_Of(const BasketBall_View::Rack& rack) { return rack.Target->position() + Point(0, 5); }
  // Ball k of the rack onto its rack, and the second until its burst.
  void Rack_Ball(BasketBall_View::Rack& rack, int k) {
    Drag(At(rack.Balls[k]), Rack_Of(rack));
    ASSERT_EQ(rack.Balls[k]->tag(), 100);
    game.seconds(1.05);
  }
  // Every ball still out onto its rack, then on to the stand task.
  void Rack_All() {
    for (int k = 0; k < 4; ++k) {
      for (BasketBall_View::Rack* rack : {&c->Basketballs, &c->Footballs}) {
        if (rack->Balls[k]->tag() != 100) {
          ASSERT_NO_FATAL_FAILURE(Rack_Ball(*rack, k));
        }
      }
    }
    ASSERT_EQ(c->Balls_Done, 8);
    game.seconds(5.0);
    ASSERT_EQ(c->Current, Task::Stand);
  }
  // The stand scrubbed to and fro over the wood, the probe 90 right of and 70 above the finger,
  // until it is clean.
  void Scrub_Wood() {
    std::vector<Point> path;
    bool rightwards = true;
    for (float y : {620.0f, 560.0f, 500.0f, 440.0f, 380.0f, 345.0f}) {
      path.push_back({rightwards ? 270.0f : 710.0f, y});
      path.push_back({rightwards ? 710.0f : 270.0f, y});
      rightwards = !rightwards;
    }
    Stroke_While(path, 20, [this] { return c->Current == Task::Scrubbing; });
    ASSERT_EQ(c->Current, Task::None) << "the wood is not clean";
  }

  // The rest of the stand task, the slats in any order, to the level end and its rating request.
  void Finish_Stand() {
    if (c->Stand->tag() == 1) Tap(c->Stand);
    game.seconds(0.6);
    for (eng::Sprite* slat : c->Slats) Tap(slat);
    Tap(c->Net);
    ASSERT_EQ(c->Net->tag(), 2);
    game.seconds(1.1);
    Tap(c->Stand_Tool);
    ASSERT_EQ(c->Current, Task::Scrubbing);
    ASSERT_NO_FATAL_FAILURE(Scrub_Wood());
    game.seconds(5.0);
    EXPECT_TRUE(Setting_BasketBall_View->panel_open);
    EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);
  }

  BasketBall_View* c = nullptr;
};

TEST_F(Court, LitterGoesIntoTheBinThatSlidesIn) {
  // The bin still stands off screen: a tap on the litter is taken in its space and misses.
  game.seconds(0.5);
  Tap(c->Litter.Item(0));
  EXPECT_EQ(c->Litter.Item(0)->tag(), 1);
  EXPECT_EQ(Taps(), 0u);
  // The first hint at 2 s, the court bob under item 1.
  game.seconds(1.5);
  EXPECT_TRUE(c->Hint_Hand->isShown());
  EXPECT_EQ(Hand(), Point(114, 427));
  game.seconds(1.0);
  EXPECT_EQ(c->Litter.Bin_Layer()->position(), Point(0, 0));

  // Let go short of the bin, a piece goes straight back and can be taken again; meanwhile the
  // hand bobs under the bin's mouth.
  eng::Sprite* first = c->Litter.Item(0);
  game.h().down(114, 327);
  EXPECT_EQ(first->tag(), 2);
  game.seconds(0.3);
  EXPECT_EQ(Hand(), Point(890, 490));
  game.h().move(300, 300);
  EXPECT_EQ(first->position(), Point(300, 300));
  game.h().up(300, 300);
  EXPECT_EQ(first->tag(), 1);
  EXPECT_EQ(first->position(), Point(114, 327));

  // Drops a second apart each get their burst a second later, at the bin; a quick run of drops
  // ends in one burst.
  for (int i = 0; i < 5; ++i) {
    Drag(At(c->Litter.Item(i)), kBin);
    EXPECT_EQ(c->Litter.Item(i)->tag(), 100);
    EXPECT_EQ(Bursts(), static_cast<std::size_t>(i));
    game.seconds(1.05);
    ASSERT_EQ(Bursts(), static_cast<std::size_t>(i) + 1);
    EXPECT_EQ(Burst(i), kBin);
  }
  // The hand moves on to the next piece at each drop.
  EXPECT_EQ(Hand().x, 114);
  for (int i = 5; i < 10; ++i) Drag(At(c->Litter.Item(i)), kBin);
  EXPECT_EQ(Bursts(), 5u);
  EXPECT_EQ(c->Litter.Done(), 10);
  EXPECT_EQ(c->Current, Task::Floor);
  EXPECT_FALSE(c->Hint_Hand->isShown());
  game.seconds(1.05);
  EXPECT_EQ(Bursts(), 6u);
  EXPECT_EQ(Taps(), 11u);

  // The bin leaves; the cleaner arrives 4 s after the last drop, with no hint.
  game.seconds(3.0);
  EXPECT_EQ(c->Litter.Bin_Layer()->position(), Point(2000, 0));
  EXPECT_EQ(c->Floor_Cleaner->position(), Point(902, 349));
  EXPECT_FALSE(c->Hint_Hand->isShown());
}

TEST_F(Court, EveryCheckpointCanBeReachedWithTheFingerInTheWindow) {
  // A task completes at 45 of its 50: every one of them lies within the probe's reach, the
  // floor's mop head 50 left of and 210 below the finger, the stand's probe 90 right of it and
  // 70 above it, no higher than y 658.
  EXPECT_EQ(Reachable(c->Floor_Eraser, c->Mop_Hit_Box, &BasketBall_View::Mop_At), 50);
  EXPECT_EQ(Reachable(c->Wood_Eraser, c->Stand_Probe, &BasketBall_View::Stand_Probe_At), 50);
}

TEST_F(Court, SettingsPanelGlobalIsClearedOnLeaving) {
  game.seconds(1.5);
  EXPECT_NE(Setting_BasketBall_View, nullptr);
  ASSERT_TRUE(game.leaveLevelByBackKey());
  EXPECT_EQ(Setting_BasketBall_View, nullptr);
}

TEST_F(Court, PlaysFromTheLevelMapToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(Bin_Litter());
  EXPECT_EQ(Taps(), 10u);
  EXPECT_EQ(Bursts(), 1u);  // the drops came quicker than a second apart
  EXPECT_EQ(c->Floor_Cleaner->position(), Point(902, 349));

  // The floor. Taken, the cleaner copies the court and its dust into the eraser texture, and
  // the dust itself hides.
  const CheckpointEraser& floor = c->Floor_Eraser;
  EXPECT_TRUE(Clear(floor));
  Tap(c->Floor_Cleaner);
  EXPECT_FALSE(c->Court_Dust->isShown());
  EXPECT_EQ(Texel(floor, {517, 177}), eng::placeholderColor("Tidora_basketball_CordFloorDust.png"));
  EXPECT_EQ(Texel(floor, {512, 600}), eng::placeholderColor("Tidora_basketball_Bg.jpg"));
  // A stroke along the top of the court erases under the mop head and marks what it meets.
  game.h().drag({902, 349}, {700, 540}, 0.3);
  game.h().drag({700, 540}, {300, 540}, 0.5);
  EXPECT_GT(floor.Done(), 0);
  EXPECT_LT(floor.Done(), 45);
  EXPECT_EQ(Texel(floor, BasketBall_View::Mop_At({300, 540})).a, 0);
  EXPECT_EQ(Rubbing_Loops(), 2u);                    // once a stroke
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);  // the lift stopped it
  // Off the cleaner the finger does nothing; back on it, the erasing goes on without a tap.
  const int marked = floor.Done();
  game.h().drag({800, 700}, {600, 650}, 0.3);
  EXPECT_EQ(floor.Done(), marked);
  EXPECT_EQ(c->Floor_Cleaner->position(), Point(300, 540));
  ASSERT_NO_FATAL_FAILURE(Erase_Floor());
  EXPECT_EQ(floor.Done(), 45);
  EXPECT_TRUE(Clear(floor));
  EXPECT_EQ(Taps(), 11u);
  EXPECT_EQ(c->Current, Task::None);
  EXPECT_EQ(Rubbing_Loops(), 3u);
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  EXPECT_EQ(Bursts(), 1u);  // no burst marks the clean floor
  game.seconds(4.5);        // the cleaner leaves; the ball task starts
  EXPECT_EQ(c->Floor_Cleaner->x(), 2000);
  EXPECT_EQ(c->Current, Task::Balls);

  // The balls drop in with the ball layer, and the hand shows a drag from basketball 1.
  game.seconds(5.6);
  EXPECT_EQ(c->Ball_Layer->position(), Point(0, 0));
  EXPECT_EQ(c->Basketballs.Balls[0]->position(), Point(705, 372));
  EXPECT_EQ(c->Footballs.Balls[3]->position(), Point(360, 632));
  EXPECT_TRUE(c->Hint_Hand->isShown());
  EXPECT_EQ(Hand(), Point(705, 472));
  game.seconds(1.0);  // on its way to the basketball rack
  EXPECT_GT(Hand().x, 705);
  EXPECT_LT(Hand().y, 472);
  game.seconds(1.0);  // and back at the ball at once, to show the drag again
  EXPECT_EQ(Hand(), Point(705, 472));

  // Basketball 1: the hand bobs at its rack while it is held; its copy shows and its burst
  // comes a second later, at the copy; then the hand points at the first football.
  game.h().down(705, 372);
  EXPECT_EQ(c->Basketballs.Balls[0]->tag(), 2);
  EXPECT_EQ(Hand(), Point(810, 330));
  game.h().up(705, 372);
  // Let go, it stays in the finger's keeping: the next stroke carries it from anywhere.
  Drag({600, 600}, Rack_Of(c->Basketballs));
  EXPECT_EQ(c->Basketballs.Balls[0]->tag(), 100);
  EXPECT_FALSE(c->Basketballs.Balls[0]->isShown());
  EXPECT_FALSE(c->Hint_Hand->isShown());
  game.seconds(1.05);
  EXPECT_EQ(c->Basketballs.Copies[0]->scale(), 0.6f);
  EXPECT_EQ(Bursts(), 2u);
  EXPECT_EQ(Burst(1), Point(891, 223));
  EXPECT_EQ(Hand(), Point(48, 661));
  ASSERT_NO_FATAL_FAILURE(Rack_Ball(c->Footballs, 0));
  EXPECT_EQ(c->Footballs.Copies[0]->scale(), 0.7f);
  EXPECT_EQ(Hand(), Point(248, 599));  // the first basketball still out

  // The eighth ball gives its burst at its copy and a second one at the middle of the window.
  for (int k = 1; k < 4; ++k) {
    ASSERT_NO_FATAL_FAILURE(Rack_Ball(c->Basketballs, k));
    ASSERT_NO_FATAL_FAILURE(Rack_Ball(c->Footballs, k));
  }
  EXPECT_EQ(c->Balls_Done, 8);
  EXPECT_EQ(Taps(), 19u);
  EXPECT_EQ(Bursts(), 9u);
  EXPECT_EQ(Burst(8), Point(281, 225));
  game.seconds(1.0);
  EXPECT_EQ(Bursts(), 10u);
  EXPECT_EQ(Burst(9), Point(512, 384));
  EXPECT_EQ(c->Current, Task::None);
  game.seconds(4.0);
  EXPECT_EQ(c->Ball_Layer->position(), Point(2000, 0));

  // The stand: the hand on it; tapped, its close-up pops up and the hand points at slat 1
  // from the left.
  EXPECT_EQ(c->Current, Task::Stand);
  EXPECT_EQ(Hand().x, 798);
  EXPECT_LT(Hand().y, 581);
  EXPECT_TRUE(c->Hint_Hand->isShown());
  Tap(c->Stand);
  EXPECT_EQ(c->Stand->tag(), 2);
  game.seconds(0.5);
  EXPECT_EQ(c->Stand_CloseUp->scale(), 1.0f);
  game.seconds(0.6);
  EXPECT_EQ(c->Hint_Hand->angle(), -90.0f);
  EXPECT_EQ(Hand().y, 550);
  EXPECT_LT(Hand().x, 564);
  for (int k = 0; k < 4; ++k) {
    Tap(c->Slats[k]);
    EXPECT_EQ(c->Slats[k]->tag(), 2) << "slat " << k + 1;
  }
  game.seconds(0.5);
  EXPECT_EQ(c->Slats[3]->alpha(), 0);
  EXPECT_EQ(Hand().y, 253);  // at the broken net

  // The new net; the tool slides in and the hand points at it, on screen.
  Tap(c->Net);
  EXPECT_EQ(c->Net->pictureName(), "Tidora_basketball_stand_Jali.png");
  EXPECT_EQ(c->Net->position(), Point(513, 360));
  game.seconds(1.1);
  EXPECT_EQ(c->Stand_Tool->position(), Point(177, 253));
  EXPECT_TRUE(c->Hint_Hand->isShown());
  EXPECT_EQ(Hand().y, 253);
  EXPECT_GT(Hand().x, 177);
  EXPECT_TRUE(Hand_On_Screen());

  // The tool scrubs the wood. The erasing shows in the close-up: its texture lies over the
  // wood and under the tool (and the hand, above the whole close-up), and holds the dirty wood.
  const CheckpointEraser& wood = c->Wood_Eraser;
  const std::vector<eng::Node*> parts = c->Stand_CloseUp->children();
  const auto place = [&parts](const eng::Node* n) {
    return std::find(parts.begin(), parts.end(), n) - parts.begin();
  };
  EXPECT_GT(place(wood.Texture()), place(c->Dirty_Wood));
  EXPECT_LT(place(wood.Texture()), place(c->Stand_Tool));
  Tap(c->Stand_Tool);
  EXPECT_EQ(c->Stand_Tool->tag(), 2);
  EXPECT_EQ(c->Current, Task::Scrubbing);
  EXPECT_FALSE(c->Dirty_Wood->isShown());
  const eng::Rgba dirty = eng::placeholderColor("Tidora_basketball_stand_DirtyWood.png");
  EXPECT_EQ(Texel(wood, {561, 552}), dirty);
  EXPECT_EQ(Texel(wood, {512, 100}).a, 0);  // nothing but the wood
  // Above y 588 the finger scrubs along that line.
  game.h().drag({400, 700}, {420, 720}, 0.2);
  EXPECT_EQ(c->Stand_Probe->position(), Point(510, 658));
  EXPECT_EQ(c->Stand_Tool->position(), Point(500, 368));
  EXPECT_EQ(Texel(wood, {510, 658}).a, 0);
  EXPECT_EQ(Texel(wood, {561, 552}), dirty);
  ASSERT_NO_FATAL_FAILURE(Scrub_Wood());
  EXPECT_EQ(wood.Done(), 45);
  EXPECT_TRUE(Clear(wood));
  EXPECT_EQ(c->Current, Task::None);
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);

  // The level end: the stand mended on the court, the close-up gone, the panel open and one
  // rating request half a second later.
  game.seconds(1.5);
  EXPECT_EQ(c->Stand->pictureName(), "Tidora_basketball_stand_Final.png");
  EXPECT_FALSE(Setting_BasketBall_View->panel_open);
  game.seconds(3.0);
  EXPECT_TRUE(Setting_BasketBall_View->panel_open);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 0u);
  game.seconds(0.5);
  EXPECT_EQ(c->Stand_CloseUp->scale(), 0.0f);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);
  EXPECT_EQ(Taps(), 27u);  // 26 taps of the player's, and the panel's as it opens
  EXPECT_EQ(Rubbing_Loops(), 5u);
  EXPECT_EQ(Bursts(), 10u);
  game.seconds(3.0);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);
}

TEST_F(Court, BallLetGoShortOfItsRackCanBeTakenAgain) {
  ASSERT_NO_FATAL_FAILURE(To_Balls());
  eng::Sprite* first = c->Basketballs.Balls[0];
  eng::Sprite* second = c->Basketballs.Balls[1];
  // Let go on football 2, basketball 1 keeps its tag and comes back under the finger.
  Drag(At(first), {158, 327});
  EXPECT_EQ(first->tag(), 2);
  game.h().drag({600, 200}, {620, 210}, 0.1);
  EXPECT_EQ(first->position(), Point(620, 210));
  Drag({620, 210}, {158, 327});

  // A tap on the two: only one ball is taken (football 2: basketball 1 is still held), and
  // basketball 1 is ready again where it lies.
  game.h().down(158, 327);
  EXPECT_EQ(c->Footballs.Balls[1]->tag(), 2);
  EXPECT_EQ(first->tag(), 1);
  EXPECT_EQ(first->position(), Point(158, 327));
  game.h().up(158, 327);
  // Now basketball 1 comes first, and football 2 is ready again.
  game.h().down(158, 327);
  EXPECT_EQ(first->tag(), 2);
  EXPECT_EQ(c->Footballs.Balls[1]->tag(), 1);
  game.h().up(158, 327);

  // Another ball is picked and racked; a burst picked within a second of a drop stays at the
  // dropped ball's copy.
  Drag(At(second), Rack_Of(c->Basketballs));
  EXPECT_EQ(second->tag(), 100);
  EXPECT_EQ(first->tag(), 1);
  game.h().down(At(c->Basketballs.Balls[2]).x, At(c->Basketballs.Balls[2]).y);
  game.seconds(1.0);
  game.h().up(0, 0);
  EXPECT_EQ(Burst(Bursts() - 1), Point(840, 225));

  // The rest, basketball 1 among them, and the level goes on to its end.
  ASSERT_NO_FATAL_FAILURE(Rack_All());
  EXPECT_EQ(first->tag(), 100);
  ASSERT_NO_FATAL_FAILURE(Finish_Stand());
}

TEST_F(Court, StandPartsDoNothingBeforeTheStandIsTapped) {
  ASSERT_NO_FATAL_FAILURE(To_Balls());
  ASSERT_NO_FATAL_FAILURE(Rack_All());
  const std::size_t taps = Taps();
  // The close-up is closed: its slats and net answer at their places, but only once it opens.
  for (eng::Sprite* slat : c->Slats) Tap(slat);
  Tap(c->Net);
  for (eng::Sprite* slat : c->Slats) EXPECT_EQ(slat->tag(), 1);
  EXPECT_EQ(c->Net->tag(), 1);
  EXPECT_EQ(Taps(), taps);
  EXPECT_EQ(Hand().x, 798);
  // Open, the net does nothing before the four slats are off.
  Tap(c->Stand);
  game.seconds(0.6);
  Tap(c->Net);
  EXPECT_EQ(c->Net->tag(), 1);
  for (int k = 3; k >= 0; --k) Tap(c->Slats[k]);
  Tap(c->Net);
  EXPECT_EQ(c->Net->tag(), 2);
  EXPECT_EQ(Taps(), taps + 6);
  ASSERT_NO_FATAL_FAILURE(Finish_Stand());
}

}  // namespace
