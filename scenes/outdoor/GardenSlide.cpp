#include "scenes/outdoor/GardenSlide.h"

#include "scenes/outdoor/Garden_View.h"

using eng::Point;

namespace {

const char* const kBucket = "Tidora_GARDEN_Slide_Level_3_Tool_1.png";
const char* const kFullBucket = "Tidora_FishCare_Water_Bucket_Tool_USE_Full.png";
const char* const kLadder = "Tidora_GARDEN_Slide_Sidi.png";

constexpr Rubbing kCrackRub = Garden_View::Rubbing_With("Rubbing.mp3");

}  // namespace

GardenSubLevel::Panel_Data GardenSlide::Panel() const {
  return {.tool_pattern = "Tidora_GARDEN_Slide_Level_3_Tool_%d.png",
          .tools = {{{925, 623}}, {{928, 464}}, {{939, 352}}, {{948, 216}}}};
}

void GardenSlide::Build() {
  Lake = Add("Tidora_GARDEN_Lake_BG.png", {298, 235}, 2.0f);
  Lake_Water = Add("Tidora_GARDEN_Lake_Water_1.png", {298, 235}, 2.0f);
  garden_.Loop_Frames(Lake_Water, Garden_View::Lake_Water_Frames());
  Add(kLadder, {479, 536});
  Plank = Add("Tidora_GARDEN_Slide_Patti_Broken.png", {365, 449});
  Crack = Add("Tidora_GARDEN_Slide_Crack.png", {375, 488});
  Slide_Fire = Add("Tidora_GARDEN_Fire_1.png", {385, 540});
  garden_.Loop_Frames(Slide_Fire, Garden_View::Fire_Frames());
  Legs = Add("Tidora_GARDEN_Slide_Payo_Broken.png", {580, 448});
  Add(kLadder, {601, 522});
  Dust = Add("Tidora_GARDEN_Slide_Sidi_Dust.png", {625, 521});
}

// --- touches ---

void GardenSlide::Began(Point p) {
  static const Touch_Row<GardenSlide> kRows[] = {
      {Take_Bucket,
       [](GardenSlide& s, Point p) {
         s.garden_.Take_Tool(s.Bucket(), p, s.Lake_Water->position(), Hold_Bucket);
       }},
      {Take_Rubber,
       [](GardenSlide& s, Point p) {
         s.garden_.Take_Tool(s.Rubber(), p, s.Crack->position(), Hold_Rubber);
       }},
      {Take_Hammer,
       [](GardenSlide& s, Point p) {
         s.garden_.Take_Tool(s.Hammer(), p, s.Crack->position(), Hold_Hammer);
       }},
      {Take_Spray,
       [](GardenSlide& s, Point p) {
         s.garden_.Take_Tool(s.Spray(), p, s.Dust->position(), Hold_Spray);
       }},
      {Tap_Legs, [](GardenSlide& s, Point p) { s.Legs_Tapped(p); }},
  };
  Dispatch(kRows, garden_.Stage, *this, p);
}

void GardenSlide::Moved(Point p) {
  static const Touch_Row<GardenSlide> kRows[] = {
      {Hold_Bucket, [](GardenSlide& s, Point p) { s.Bucket_Moved(p); }},
      {Hold_Rubber, [](GardenSlide& s, Point p) { s.Rubber_Moved(p); }},
      {Hold_Hammer, [](GardenSlide& s, Point p) { s.Hammer_Moved(p); }},
      {Hold_Spray, [](GardenSlide& s, Point p) { s.Spray_Moved(p); }},
  };
  Dispatch(kRows, garden_.Drag_Mode, *this, p);
}

// --- tools at work ---

// The bucket is dropped on the hand bobbing over the lake; it fills, tips over the fire and
// puts it out.
void GardenSlide::Bucket_Moved(Point p) {
  if (!garden_.Drag_Onto(Bucket(), p, garden_.Hint_Hand)) return;
  garden_.Release(Bucket());
  garden_.Run_Chain({
      {0.0f,
       [this] {
         PlayScene::Move(Bucket(), eng::inOrder(eng::turnTo(0.5f, 45.0f),
                                                eng::glideTo(0.5f, shell::Design(206, 245))));
       }},
      {1.2f, [this] { Bucket()->setPicture(kFullBucket); }},
      {0.2f,
       [this] {
         PlayScene::Move(Bucket(), eng::inOrder(eng::turnTo(0.5f, 0.0f),
                                                eng::glideTo(0.5f, shell::Design(279, 607))));
       }},
      {1.2f,
       [this] {
         Bucket()->animate(eng::turnTo(0.1f, 45.0f));
         Bucket()->setPicture(kBucket);
       }},
      {0.2f,
       [this] {
         Slide_Fire->animate(eng::together(eng::growTo(0.5f, 0.0f), eng::fadeDown(0.5f)));
       }},
      {1.1f,
       [this] {
         garden_.Burst_On(Slide_Fire);
         garden_.Leave(Bucket());
       }},
      {1.5f,
       [this] {
         garden_.Stage = Take_Rubber;
         garden_.Panel_Hint_At(Rubber());
       }},
  });
}

void GardenSlide::Rubber_Moved(Point p) {
  if (!garden_.Drag_Onto(Rubber(), p, Crack)) return;
  if (!kCrackRub.Rub_Once(garden_, Crack)) return;
  garden_.Release(Rubber());
  garden_.Run_Chain({
      {0.5f, [this] { garden_.Burst_On(Crack); }},
      {1.2f, [this] { garden_.Leave(Rubber()); }},
      {1.2f,
       [this] {
         garden_.Stage = Take_Hammer;
         garden_.Panel_Hint_At(Hammer());
       }},
  });
}

void GardenSlide::Hammer_Moved(Point p) {
  // The crack is invisible by now; its box takes the hammer.
  if (!garden_.Drag_Onto(Hammer(), p, Crack)) return;
  garden_.Release(Hammer());
  garden_.Run_Chain(Works_Alone(
      Hammer(), {{422, 487}, Garden_View::Hammer_Frames(), "hammer_1.mp3", 4, 0.5f}, Crack,
      [this] { Plank->setPicture("Tidora_GARDEN_Slide_Patti_Done.png"); },
      [this] {
        garden_.Stage = Take_Spray;
        garden_.Panel_Hint_At(Spray());
      }));
}

void GardenSlide::Spray_Moved(Point p) {
  if (!garden_.Drag_Onto(Spray(), p, Dust)) return;
  garden_.Release(Spray());
  garden_.Run_Chain(Works_Alone(
      Spray(), {{599, 498}, Garden_View::Spray_Frames(), "spray.mp3", 6, 0.3f}, Dust,
      [this] { Dust->animate(eng::fadeDown(1.0f)); },
      [this] {
        garden_.Stage = Tap_Legs;
        garden_.Hint_At(Legs);
      }));
}

std::vector<PlayScene::Step> GardenSlide::Works_Alone(eng::Sprite* tool, const Work& work,
                                                      const eng::Node* burst_on,
                                                      const std::function<void()>& stopped,
                                                      const std::function<void()>& next) {
  return {
      PlayScene::On<eng::Sprite>(
          0.5f, tool, [this, at = work.at](eng::Sprite& t) { garden_.Glide_To(&t, at); }),
      PlayScene::On<eng::Sprite>(1.0f, tool,
                                 [this, work](eng::Sprite& t) {
                                   garden_.Loop_Frames(&t, work.frames);
                                   Tick_Sounds(garden_, work.sound, work.strokes, work.every);
                                 }),
      PlayScene::On<eng::Sprite>(3.0f, tool,
                                 [stopped](eng::Sprite& t) {
                                   t.stopActions();
                                   stopped();
                                 }),
      PlayScene::On<eng::Sprite>(1.0f, tool, [this](eng::Sprite& t) { garden_.Leave(&t); }),
      PlayScene::On<const eng::Node>(1.5f, burst_on,
                                     [this](const eng::Node& n) { garden_.Burst_On(&n); }),
      {1.5f, next},
  };
}

void GardenSlide::Legs_Tapped(Point p) {
  if (!garden_.Tap_Step(Legs, p)) return;
  garden_.Hint_Hide();
  garden_.Drag_Mode = Idle;
  garden_.Run_Chain({
      {0.2f,
       [this] {
         Legs->setPicture("Tidora_GARDEN_Slide_Payo_Done.png");
         // The slide's hot-spot shows its done picture under this name.
         garden_.Hot_Spot(3)->setPicture("Tidora_GARDEN_swing_Done.png");
         garden_.Fire->setShown(false);
       }},
      {0.5f, [this] { garden_.Burst_On(Plank); }},
      {0.5f, [this] { garden_.Sub_Level_End(); }},
  });
}
