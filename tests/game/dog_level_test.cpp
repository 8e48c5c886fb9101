// Level 6, the dog and kennel, played from the level map to its end as a player would: the fires,
// the soap, the rinse, the towel, the home remedy and the wound in their close-ups, the kennel
// repair and the painting; once straight through, and once with every finished tool taken and
// worked again, which must change nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "scenes/pets/DogCleaning_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

namespace {

using eng::Point;
using Dog = DogCleaning_View;

const Point kCentre{512, 384};
// Where a stroke that goes on with the tool already in the finger starts: on nothing, so it
// cannot take the tool again where the last stroke left it.
const Point kAside{512, 20};
// The pipe water stands 170 left of and 60 below the finger; the fires rise from their base.
const Point kWaterFromFinger{-170, -60};

bool Never() {
  return false;
}

class DogLevel : public testkit::LevelTest<Dog> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Enter(6));
    d = scene;
  }

  // Down at `from`, then moves 4 to either side of `at` until `done` holds (at most `limit`),
  // and up: one stroke of a tool over something it works. Returns the moves made.
  int Work(Point from, Point at, const std::function<bool()>& done, int limit = 400) {
    eng::Headless& h = game.h();
    h.down(from.x, from.y);
    int moves = 0;
    for (; moves < limit && !done(); ++moves) h.move(at.x + (moves % 2 ? 4.0f : -4.0f), at.y);
    h.up(at.x, at.y);
    return moves;
  }
  // A tool whose work is over taken again (`from`) and worked for half a second.
  void Retake(Point from, Point at) { Work(from, at, Never, 30); }
  std::size_t Nodes(const std::string& picture) { return game.h().findByPicture(picture).size(); }
  // The scene's hand shows beside a target, between `near` and `far` left of it, on its level.
  bool Hint_Beside(const eng::Node* target, float near, float far) {
    const Point at = d->Hint_Hand->position();
    const Point t = target->position();
    return d->Hint_Hand->isShown() && at.y == t.y && at.x >= t.x - far && at.x <= t.x - near;
  }
  // The middle of the part of a node's box inside the window (a tool left half off screen).
  Point On_Screen(const eng::Node* n) {
    const eng::Box b = n->bounds();
    return {(std::max(b.left(), 0.0f) + std::min(b.right(), 1023.0f)) / 2,
            (std::max(b.bottom(), 0.0f) + std::min(b.top(), 767.0f)) / 2};
  }
  void Expect_Bursts_At_Centre(std::size_t n) {
    ASSERT_EQ(Bursts(), n);
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(Burst(i), kCentre) << "burst " << i;
  }

  // The whole level. With `retake`, every tool whose step is over is taken and worked again
  // before the next step begins, and every close-up item is tapped twice.
  void Play(bool retake);

  Dog* d = nullptr;
};

void DogLevel::Play(bool retake) {
  // The water tool comes in at 2 s; at 2.5 s the turned hand points at it from the left.
  game.seconds(2.3);
  EXPECT_EQ(d->Water_Tool->position(), Point(737, 370));
  EXPECT_TRUE(Hint_Beside(d->Water_Tool, 200, 300));
  EXPECT_FLOAT_EQ(d->Hint_Hand->angle(), -90.0f);
  EXPECT_EQ(d->Drag_Mode, Dog::Hold_Nothing_Yet);

  // Step 1: the hose. Fire 11, past the window's edge from the finger, is hosed at x 1016.
  Work(At(d->Water_Tool), {1016, 466 + 95}, [this] { return d->Fires[10]->tag() != 1; });
  EXPECT_EQ(d->Fires[10]->alpha(), 0);
  EXPECT_EQ(d->Drag_Mode, Dog::Hold_Water_Tool);
  for (eng::Sprite* fire : d->Fires) {
    if (fire->tag() != 1) continue;
    const Point at{std::min(fire->x() + 170, 1016.0f), fire->y() + 95};
    Work(kAside, at, [fire] { return fire->tag() != 1; });
  }
  EXPECT_EQ(d->Fires_Out, 12);
  EXPECT_EQ(d->Drag_Mode, Dog::Hold_Nothing);
  EXPECT_EQ(d->Stage, Dog::Hose_Fires);
  EXPECT_EQ(Bursts(), 1u);
  if (retake) {
    // Taken again while it still waits to leave: nothing happens.
    const Point tool = On_Screen(d->Water_Tool);
    ASSERT_TRUE(d->Water_Tool->bounds().contains(tool));
    Retake(tool, {700, 650});
    EXPECT_EQ(d->Drag_Mode, Dog::Hold_Nothing);
  }
  game.seconds(1.6);
  EXPECT_EQ(d->Stage, Dog::Soap_Dog);
  EXPECT_EQ(d->Body_Water->alpha(), 255);
  EXPECT_GT(d->Water_Tool->x(), 2000.0f);
  game.seconds(2.5);
  EXPECT_EQ(d->Soap_Tool->position(), Point(668, 307));
  EXPECT_TRUE(Hint_Beside(d->Soap_Tool, 200, 300));

  // Step 2: the soap. Each bubble is soaped where it is drawn, on the shrunk dog.
  Work(At(d->Soap_Tool), At(d->Bubbles[0]), [this] { return d->Bubbles[0]->tag() != 1; });
  EXPECT_EQ(d->Soap_Tool->pictureName(), "Tidora_dog_Tool_2_Move.png");
  EXPECT_FLOAT_EQ(d->Finger_Sprite->scaleX(), 3.0f);
  for (eng::Sprite* bubble : d->Bubbles) {
    if (bubble->tag() == 1) Work(kAside, At(bubble), [bubble] { return bubble->tag() != 1; });
  }
  EXPECT_EQ(d->Bubbles_Done, 30);
  EXPECT_EQ(Bursts(), 2u);
  if (retake) {
    Retake(At(d->Soap_Tool), At(d->Bubbles[5]));
    EXPECT_EQ(d->Drag_Mode, Dog::Hold_Nothing);
  }
  game.seconds(2.1);
  EXPECT_EQ(d->Stage, Dog::Rinse_Dog);
  EXPECT_EQ(d->Rinse_Tool->position(), Point(737, 370));

  // Step 3: the rinse, the water on each soaped bubble.
  for (eng::Sprite* bubble : d->Bubbles) {
    if (bubble->tag() != 2) continue;
    const Point at = At(bubble) - kWaterFromFinger;
    Work(bubble == d->Bubbles[0] ? At(d->Rinse_Tool) : kAside, at,
         [bubble] { return bubble->tag() != 2; });
  }
  EXPECT_EQ(d->Bubbles_Done, 0);
  EXPECT_EQ(Bursts(), 3u);
  if (retake) {
    Retake(On_Screen(d->Rinse_Tool), At(d->Bubbles[3]) - kWaterFromFinger);
    EXPECT_EQ(d->Drag_Mode, Dog::Hold_Nothing);
  }
  game.seconds(2.1);
  EXPECT_EQ(d->Stage, Dog::Dry_Off);
  EXPECT_EQ(d->Towel->position(), Point(737, 370));

  // Step 4: the towel, on the dog until it is dry, then on the kennel.
  Work(At(d->Towel), At(d->Body_Water), [this] { return d->Dog_Dried; });
  EXPECT_EQ(d->Dust->alpha(), 0);
  EXPECT_EQ(Bursts(), 3u);
  Work(kAside, At(d->Kennel_Water), [this] { return d->Kennel_Dried; });
  EXPECT_EQ(d->Drag_Mode, Dog::Hold_Nothing);
  EXPECT_EQ(Bursts(), 4u);
  if (retake) {
    Retake(At(d->Towel), At(d->Body_Water));
    EXPECT_EQ(d->Drag_Mode, Dog::Hold_Nothing);
  }

  // Steps 5 to 8: the home remedy pops open 2.5 s after the towel's end.
  ASSERT_TRUE(game.waitUntil([this] { return d->Remedy.Built(); }, 2.6));
  EXPECT_EQ(d->Stage, Dog::Tap_Aloe);
  EXPECT_FALSE(d->Hint_Hand->isShown());
  game.seconds(0.8);
  EXPECT_FLOAT_EQ(d->Remedy.Pane()->scale(), 1.0f);
  Tap(d->Lemon);  // never used
  Tap(d->Spoon);  // not yet
  Tap(d->Aloe);
  EXPECT_EQ(d->Aloe->tag(), 2);
  if (retake) Tap(d->Aloe);
  game.seconds(2.0);
  EXPECT_EQ(d->Stage, Dog::Tap_Honey);
  EXPECT_EQ(d->Aloe->position(), Point(336, 313));
  EXPECT_EQ(d->Cut_Aloe->position(), Point(636, 306));
  Tap(d->Honey_Bottle);
  if (retake) Tap(d->Honey_Bottle);
  game.seconds(3.0);
  EXPECT_EQ(d->Stage, Dog::Tap_Spoon);
  Tap(d->Spoon);
  EXPECT_FLOAT_EQ(d->Spoon->angle(), -45.0f);
  if (retake) Tap(d->Spoon);
  game.seconds(6.0);
  EXPECT_EQ(d->Stage, Dog::Tap_Cotton);
  EXPECT_FLOAT_EQ(d->Cup_Fill->scale(), 1.0f);
  EXPECT_EQ(d->Spoon->position(), Point(689, 224));
  Tap(d->Cotton_Stick);
  if (retake) Tap(d->Cotton_Stick);
  EXPECT_EQ(d->Cotton_Stick->pictureName(), "Tidora_dog_DogMedicine_Pupup_CottonStick_Use.png");
  game.seconds(1.5);
  EXPECT_EQ(Bursts(), 5u);
  EXPECT_EQ(d->Stage, Dog::Tap_Dog);
  game.seconds(0.6);
  EXPECT_FLOAT_EQ(d->Remedy.Pane()->scale(), 0.0f);
  EXPECT_TRUE(Hint_Beside(d->Body, 50, 100));
  if (retake) {
    // The closed close-up's items answer at their places still, but the stage has moved on.
    game.tap(d->Cotton_Stick->position());
    game.tap(d->Cup->position());
    EXPECT_EQ(d->Stage, Dog::Tap_Dog);
  }

  // Step 9: the dog's body opens the wound close-up; steps 10 to 12 rub three tools on it.
  Tap(d->Body);
  EXPECT_EQ(d->Stage, Dog::Clean_Wound);
  ASSERT_TRUE(d->Wound.Built());
  if (retake) Tap(d->Body);
  game.seconds(2.0);
  EXPECT_EQ(d->Wound_Tools[0]->position(), Point(891, 257));
  EXPECT_TRUE(d->Wound.Hint()->isShown());
  const std::vector<eng::Sprite*> targets = {d->Wound_Dirt, d->Cream, d->New_Skin};
  for (int k = 0; k < 3; ++k) {
    eng::Sprite* tool = d->Wound_Tools[k];
    eng::Sprite* target = targets[k];
    auto done = [target] { return target->tag() != 1; };
    // A first stroke of 60 working moves; the lift keeps the tool, which the next stroke's
    // first move brings back under the finger. 125 working moves in all, and the next ends it.
    EXPECT_EQ(Work(At(tool), At(target), done, 60), 60);
    EXPECT_EQ(d->Drag_Mode, Dog::Hold_Wound_Tool_1 + k);
    if (k == 2) {
      // Under the new skin the wound fades, its cream 2 below it.
      EXPECT_EQ(d->Injury->alpha(), 255 - 2 * 60);
      EXPECT_EQ(d->Cream->alpha(), 255 - 2 * 60 - 2);
    }
    EXPECT_EQ(Work(kAside, At(target), done), 66);
    EXPECT_FALSE(d->Wound.Hint()->isShown());
    EXPECT_EQ(Bursts(), 6u + k);
    if (retake) Retake(At(tool), At(target));
    game.seconds(3.1);
  }
  EXPECT_EQ(d->New_Skin->alpha(), 255);
  EXPECT_EQ(d->Injury->alpha(), 0);
  EXPECT_EQ(d->Cream->alpha(), 0);
  EXPECT_EQ(d->Stage, Dog::Tap_Kennel);
  EXPECT_FLOAT_EQ(d->Finger_Sprite->scaleX(), 5.0f);

  // Step 13: a tap on plank 5, where it is drawn or at its box, does nothing; plank 1 opens the
  // kennel close-up.
  Tap(d->Planks[4]);
  game.tap(d->Planks[4]->position());
  EXPECT_EQ(d->Stage, Dog::Tap_Kennel);
  Tap(d->Planks[0]);
  EXPECT_EQ(d->Stage, Dog::Pry_Planks);
  ASSERT_TRUE(d->Repair.Built());
  game.seconds(1.5);
  EXPECT_EQ(d->Pry_Tool->position(), Point(900, 400));
  // The hint at plank 1, due 1 s after the wound began to close, does not show over the repair.
  EXPECT_FALSE(d->Hint_Hand->isShown());
  EXPECT_FLOAT_EQ(d->Wound.Pane()->scale(), 0.0f);

  // Step 14: the finger held above each old plank pries it off.
  // The first probe meets the bottom and the middle plank: only the bottom one comes off.
  const Point pry_from[3] = {{549, 504}, {481, 663}, {460, 767}};
  // After the first plank the tool waits at its pry spot, after the second it steps back.
  const Point pry_waits[2] = {{933, 330}, {950, 400}};
  Point from = At(d->Pry_Tool);
  for (int k = 0; k < 3; ++k) {
    Drag(from, pry_from[k]);
    EXPECT_EQ(d->Last_Pried_Plank, k + 1);
    EXPECT_EQ(d->Drag_Mode, Dog::Hold_Nothing);
    if (k == 0) {
      EXPECT_EQ(d->Old_Planks[1]->tag(), 1);
    }
    from = pry_from[k];
    game.seconds(3.6);
    if (k < 2) {
      EXPECT_EQ(d->Pry_Tool->position(), pry_waits[k]);
    }
  }
  EXPECT_EQ(Bursts(), 9u);
  EXPECT_EQ(Effects("axe.mp3"), 3u);
  // New planks from 4.5 s after the third, the hammer in by 8 s; the nails show from 9 s.
  game.seconds(4.5);
  EXPECT_EQ(d->Stage, Dog::Hammer_Nails);
  EXPECT_EQ(d->Hammer->position(), Point(900, 400));
  EXPECT_EQ(d->Old_Planks[2]->pictureName(), "Tidora_dog_HomeCreate_NEW_Patiyu_Top.png");
  EXPECT_EQ(d->Old_Planks[0]->position(), Point(549, 304));
  for (const eng::Sprite* nail : d->Nails) EXPECT_EQ(nail->alpha(), 0);

  // Step 15: the hammer on each nail (it reacts before the nails have faded in).
  Point hammer = At(d->Hammer);
  game.h().down(hammer.x, hammer.y);
  game.h().up(hammer.x, hammer.y);
  EXPECT_EQ(d->Drag_Mode, Dog::Hold_Hammer);
  for (int hits = 0; hits < 6 && d->Nailed_Count < 6; ++hits) {
    const int n = Dog::First_Ready(d->Nails);
    ASSERT_GE(n, 0);
    Drag({900, 150}, d->Nails[n]->position() + Point(16, -48));
    EXPECT_EQ(d->Drag_Mode, Dog::Hold_Nothing);
    game.seconds(3.1);
    if (retake) {
      // The nail just driven (maybe another one on the way) does not take the hammer again.
      const int nailed = d->Nailed_Count;
      const Point on_nail = d->Nails[d->Last_Hit_Nail - 1]->position() + Point(16, -48);
      Drag(on_nail + Point(0, 10), on_nail);
      EXPECT_EQ(d->Drag_Mode, nailed < 6 ? Dog::Hold_Hammer : Dog::Hold_Nothing);
      EXPECT_EQ(d->Nailed_Count, nailed);
    }
  }
  EXPECT_EQ(d->Nailed_Count, 6);
  for (const eng::Sprite* nail : d->Nails) {
    EXPECT_EQ(nail->pictureName(), "Tidora_dog_Tidora_dog_HomeCreate_Khilo_3.png");
  }
  EXPECT_EQ(Effects("hammer_1.mp3"), 12u);
  EXPECT_EQ(Bursts(), 10u);
  EXPECT_EQ(d->Planks[3]->pictureName(), "Tidora_dog_Home_Patiyu_4_Repair.png");

  // Step 16: the brush comes with its can and flourishes; planks 2 to 4 are painted.
  game.seconds(6.2);
  EXPECT_EQ(d->Stage, Dog::Paint_Planks);
  EXPECT_FLOAT_EQ(d->Repair.Pane()->scale(), 0.0f);
  EXPECT_EQ(d->Paint_Brush->position(), Point(900, 500));
  EXPECT_FLOAT_EQ(d->Paint_Brush->angle(), 0.0f);
  EXPECT_TRUE(Hint_Beside(d->Planks[0], 50, 100));
  Work(At(d->Paint_Brush), At(d->Planks[1]), [this] { return d->Planks[1]->tag() != 1; });
  for (int k = 2; k <= 3; ++k) {
    eng::Sprite* plank = d->Planks[k];
    if (plank->tag() == 1) Work(kAside, At(plank), [plank] { return plank->tag() != 1; });
  }
  EXPECT_EQ(d->Painted_Count, 3);
  for (eng::Sprite* paint : d->Paint_Overlays) EXPECT_EQ(paint->alpha(), 255);
  EXPECT_EQ(d->Drag_Mode, Dog::Hold_Nothing);
  if (retake) Retake(At(d->Paint_Brush), At(d->Planks[1]));
  // Every pick-up and tap that was taken clicked: four tools, four remedy items, the dog, three
  // wound tools, the kennel, the pry tool, the hammer and the brush; retakes take nothing.
  EXPECT_EQ(Taps(), 16u);
}

TEST_F(DogLevel, PlaysFromTheLevelMapToItsEnd) {
  Play(false);
  // The level end comes 1 s after the last plank: the panel opens, and 0.5 s later the rating.
  EXPECT_FALSE(Setting_DogCleaning_View->panel_open);
  game.seconds(1.0);
  EXPECT_TRUE(Setting_DogCleaning_View->panel_open);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 0u);
  game.seconds(0.5);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);

  // Eleven steps ended with a burst at the window's centre, each with its glitter.
  Expect_Bursts_At_Centre(11);
  EXPECT_EQ(Effects("spa_glitter.mp3"), 11u);
  EXPECT_EQ(Taps(), 17u);  // and the panel's own click as it opens
  for (const char* loop : {"shower_playing.mp3", "Bubble_playing.mp3", "towel_playing.mp3",
                           "trimmer sound.mp3", "Rubbing.mp3", "spray.mp3"}) {
    EXPECT_GE(Effects(loop), 1u) << loop;
  }
  EXPECT_FALSE(Is_Effect_Sound_Playing);
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  EXPECT_TRUE(game.leaveLevelByBackKey());
}

TEST_F(DogLevel, FinishedToolsTakenAgainChangeNothing) {
  Play(true);
  game.seconds(5.0);
  Expect_Bursts_At_Centre(11);
  EXPECT_EQ(Taps(), 17u);
  EXPECT_TRUE(Setting_DogCleaning_View->panel_open);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);
  // One close-up of each kind, all closed and kept.
  EXPECT_EQ(Nodes("Tidora_dog_DogMedicine_Pupup.png"), 1u);
  EXPECT_EQ(Nodes("Tidora_dog_DogInjury_Popup.png"), 1u);
  EXPECT_EQ(Nodes("Tidora_dog_Tidora_dog_HomeCreate_PopUp.png"), 1u);
  for (const PopCloseUp* c : {&d->Remedy, &d->Wound, &d->Repair}) {
    EXPECT_FLOAT_EQ(c->Pane()->scale(), 0.0f);
  }
  EXPECT_EQ(d->Stage, Dog::Paint_Planks);
}

TEST_F(DogLevel, AToolTakenDuringItsEntranceStaysInTheFinger) {
  // The water tool glides in from 1.5 s to 2 s after set-up; the scene ran 0.3 s of it already.
  game.seconds(1.45);
  const Point moving = At(d->Water_Tool);
  ASSERT_NE(d->Water_Tool->position(), Point(737, 370));
  game.h().down(moving.x, moving.y);
  EXPECT_EQ(d->Drag_Mode, Dog::Hold_Water_Tool);
  game.h().move(300, 200);
  game.seconds(1.0);  // long past the entrance's end
  EXPECT_EQ(d->Water_Tool->position(), Point(400, 230));
  game.h().up(300, 200);
}

// The two targets that only box overlap reaches lie near the window's edges; the declared sizes
// must reach them from a finger inside the window (x up to 1023, y up to 767).
TEST_F(DogLevel, TheEdgeTargetsAreReachableWithTheDeclaredSizes) {
  eng::PictureCatalogue& pictures = eng::PictureCatalogue::instance();
  auto width = [&](const char* p) { return pictures.sizeOf(p).width; };
  auto height = [&](const char* p) { return pictures.sizeOf(p).height; };
  struct Reach {
    const char* what;
    float gap;  // between the two centres along the tight axis, with the finger at the edge
    float reach;
  };
  const Reach cases[] = {
      // Fire 11 at x 889 under the pipe water, 170 left of the finger; the fire at its smallest
      // flicker (0.5), the water at 0.7.
      {"fire 11", 889.0f - (1023.0f - 170.0f),
       0.7f * width("Tidora_dog_PipeWater.png") / 2 + 0.5f * width("Tidora_dog_Fire.png") / 2},
      // Old plank 3 at y 598 under the probe, the finger sprite at scale 5 200 below the finger.
      {"old plank 3", 598.0f - (767.0f - 200.0f),
       5.0f * height("Image_Moving.png") / 2 +
           height("Tidora_dog_HomeCreate_OLD_Patiyu_Top.png") / 2},
  };
  for (const Reach& c : cases) EXPECT_LT(c.gap, c.reach) << c.what;

  // And on the scene's own nodes: fire 11 at its smallest, the finger at the window's edge.
  d->Fires[10]->stopActions();
  d->Fires[10]->setScale(0.5f);
  d->Pipe_Water->place(Point(1023, 500) + kWaterFromFinger);
  EXPECT_TRUE(d->Pipe_Water->bounds().overlaps(d->Fires[10]->bounds()));
}

}  // namespace
