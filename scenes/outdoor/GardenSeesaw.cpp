#include "scenes/outdoor/GardenSeesaw.h"

#include "scenes/outdoor/Garden_View.h"

using eng::Point;

namespace {

constexpr Point kSprayTarget{553, 462};  // window units, not scaled
const char* const kSeesawDone = "Tidora_GARDEN_Seasaw_Done.png";

constexpr Rubbing kCrackRub = Garden_View::Rubbing_With("Rubbing.mp3");

}  // namespace

GardenSubLevel::Panel_Data GardenSeesaw::Panel() const {
  return {.tool_pattern = "Tidora_GARDEN_Seasaw_Level_6_Tool_%d.png",
          .tools = {{{937, 604}}, {{936, 422}}, {{946, 271}}}};
}

void GardenSeesaw::Build() {
  Seesaw = Add("Tidora_GARDEN_Seasaw_Char_Broken.png", {384, 377});
  Crack = Add("Tidora_GARDEN_Slide_Crack.png", {394, 330});
}

// --- touches: each tool is dropped on the hand bobbing over its target ---

void GardenSeesaw::Began(Point p) {
  static const Touch_Row<GardenSeesaw> kRows[] = {
      {Take_Hammer,
       [](GardenSeesaw& s, Point p) {
         s.garden_.Take_Tool(s.Hammer(), p, s.Seesaw->position(), Hold_Hammer);
       }},
      {Take_Rubber,
       [](GardenSeesaw& s, Point p) {
         s.garden_.Take_Tool(s.Rubber(), p, s.Crack->position(), Hold_Rubber);
       }},
      {Take_Spray, [](GardenSeesaw& s,
                      Point p) { s.garden_.Take_Tool(s.Spray(), p, kSprayTarget, Hold_Spray); }},
  };
  Dispatch(kRows, garden_.Stage, *this, p);
}

void GardenSeesaw::Moved(Point p) {
  static const Touch_Row<GardenSeesaw> kRows[] = {
      {Hold_Hammer, [](GardenSeesaw& s, Point p) { s.Hammer_Moved(p); }},
      {Hold_Rubber, [](GardenSeesaw& s, Point p) { s.Rubber_Moved(p); }},
      {Hold_Spray, [](GardenSeesaw& s, Point p) { s.Spray_Moved(p); }},
  };
  Dispatch(kRows, garden_.Drag_Mode, *this, p);
}

// --- tools at work, times from the drop ---

void GardenSeesaw::Hammer_Moved(Point p) {
  if (!garden_.Drag_Onto(Hammer(), p, garden_.Hint_Hand)) return;
  garden_.Release(Hammer());
  garden_.Glide_To(Hammer(), {443, 484});
  garden_.Loop_Frames(Hammer(), Garden_View::Hammer_Frames());
  Tick_Sounds(garden_, "hammer_1.mp3", 5, 0.5f);
  garden_.Run_Chain({
      {4.0f, [this] { Seesaw->setPicture(kSeesawDone); }},
      {0.5f, [this] { garden_.Leave(Hammer()); }},
      {1.2f, [this] { garden_.Burst_On(Seesaw); }},
      {0.5f, [this] { garden_.Panel_Hint_At(Rubber()); }},
      {0.2f, [this] { garden_.Stage = Take_Rubber; }},
  });
}

// The crack is rubbed where the hand stood at the first contact: the hand stops there, hidden,
// and its box stays the target.
void GardenSeesaw::Rubber_Moved(Point p) {
  if (!garden_.Drag_Onto(Rubber(), p, garden_.Hint_Hand)) return;
  garden_.Hint_Hide();
  if (!kCrackRub.Rub_Once(garden_, Crack)) return;
  garden_.Release(Rubber());
  garden_.Run_Chain(garden_.Tool_Done(Rubber(), Crack, Spray(), Take_Spray,
                                      {.leave = 0.0f, .burst = 1.2f, .hint = 0.5f, .stage = 0.3f}));
}

void GardenSeesaw::Spray_Moved(Point p) {
  if (!garden_.Drag_Onto(Spray(), p, garden_.Hint_Hand)) return;
  garden_.Work_Sound_Stop();
  garden_.Release(Spray());
  garden_.Glide_To(Spray(), {480, 421});
  garden_.Loop_Frames(Spray(), Garden_View::Spray_Frames());
  // The loop stops at the first lift after it starts, or at the burst.
  garden_.Work_Sound_Start("spray.mp3");
  garden_.Run_Chain({
      {4.0f,
       [this] {
         garden_.Glide_To(Spray(), {150, 415});
       }},
      {4.0f, [this] { garden_.Leave(Spray()); }},
      {1.2f,
       [this] {
         garden_.Burst_On(Seesaw);
         eng::Sprite* spot = garden_.Hot_Spot(6);
         spot->setScale(0.6f * shell::Mean_Scale());
         spot->setPicture(kSeesawDone);
       }},
      {0.5f, [this] { garden_.Garden_End(); }},
  });
}
