#include "scenes/outdoor/GardenSeesaw.h"

#include "scenes/outdoor/Garden_View.h"

using eng::Point;

namespace {

using Stage = GardenSeesaw::Stage;
using Drag = GardenSeesaw::Drag;

constexpr Point kSprayTarget{553, 462};  // window units, not scaled
const char* const kSeesawDone = "Tidora_GARDEN_Seasaw_Done.png";

const Rubbing kCrackRub{.hide_hint = true};

}  // namespace

GardenSubLevel::Panel_Data GardenSeesaw::Panel() const {
  return {.tool_pattern = "Tidora_GARDEN_Seasaw_Level_6_Tool_%d.png",
          .tools = {{{937, 604}}, {{936, 422}}, {{946, 271}}}};
}

void GardenSeesaw::Build() {
  Seesaw = Add("Tidora_GARDEN_Seasaw_Char_Broken.png", {384, 377});
  Crack = Add("Tidora_GARDEN_Slide_Crack.png", {394, 330});
}

// --- touches: tool k is taken at stage k ---

void GardenSeesaw::Began(Point p) {
  static constexpr Row<GardenSeesaw, Stage> kRows[] = {
      {Stage::Hammer, &GardenSeesaw::Take},
      {Stage::Rubber, &GardenSeesaw::Take},
      {Stage::Spray, &GardenSeesaw::Take},
  };
  Dispatch(*this, kRows, garden_.Stage, p);
}

void GardenSeesaw::Moved(Point p) {
  static constexpr Row<GardenSeesaw, Drag> kRows[] = {
      {Drag::Hammer, &GardenSeesaw::Hammer_Moved},
      {Drag::Rubber, &GardenSeesaw::Rubber_Moved},
      {Drag::Spray, &GardenSeesaw::Spray_Moved},
  };
  Dispatch(*this, kRows, garden_.Drag_Mode, p);
}

Point GardenSeesaw::Target(int k) const {
  switch (static_cast<Stage>(k)) {
    case Stage::Hammer:
      return Seesaw->position();
    case Stage::Rubber:
      return Crack->position();
    case Stage::Spray:
      return kSprayTarget;
  }
  return {};
}

void GardenSeesaw::Take(Point p) {
  const int k = garden_.Stage;
  garden_.Take_Tool(Tool(k), p, Target(k), k);
}

// --- tools at work, times from the drop ---

void GardenSeesaw::Hammer_Moved(Point p) {
  if (!garden_.Drag_Onto(Hammer(), p, garden_.Hint_Hand)) return;
  garden_.Release(Hammer());
  Hammer()->animate(eng::glideTo(0.5f, shell::Design(443, 484)));
  garden_.Loop_Frames(Hammer(), PlayScene::Frames("Tidora_GARDEN_horse_Tool_3_Anim_%d.png", 1, 9));
  garden_.Repeat_Sound("hammer_1.mp3", 5, 0.5f);
  garden_.Run_Chain({
      {4.0f, [this] { Seesaw->setPicture(kSeesawDone); }},
      {0.5f, [this] { garden_.Leave(Hammer()); }},
      {1.2f, [this] { garden_.Burst_On(Seesaw); }},
      {0.5f, [this] { garden_.Panel_Hint_At(Rubber()); }},
      {0.2f, [this] { Stage_To(Stage::Rubber); }},
  });
}

// The crack is rubbed where the hand stood at the first contact: the hand stops there, hidden,
// and its box stays the target.
void GardenSeesaw::Rubber_Moved(Point p) {
  if (!garden_.Drag_Onto(Rubber(), p, garden_.Hint_Hand)) return;
  garden_.Hint_Hide();
  if (!kCrackRub.Rub_Once(garden_, Crack)) return;
  garden_.Release(Rubber());
  garden_.Run_Chain(garden_.Tool_Done(Rubber(), Crack, Spray(), Code(Stage::Spray),
                                      {.leave = 0.0f, .burst = 1.2f, .hint = 0.5f, .stage = 0.3f}));
}

void GardenSeesaw::Spray_Moved(Point p) {
  if (!garden_.Drag_Onto(Spray(), p, garden_.Hint_Hand)) return;
  garden_.Work_Sound_Stop();
  garden_.Release(Spray());
  Spray()->animate(eng::glideTo(0.5f, shell::Design(480, 421)));
  garden_.Loop_Frames(Spray(), PlayScene::Frames("Tidora_GARDEN_Slide_Spray_Anim_%d.png", 1, 7));
  // The loop stops at the first lift after it starts, or at the burst.
  garden_.Work_Sound_Start("spray.mp3");
  garden_.Run_Chain({
      {4.0f, [this] { Spray()->animate(eng::glideTo(0.5f, shell::Design(150, 415))); }},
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
