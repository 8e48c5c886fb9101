#include "scenes/outdoor/GardenSwing.h"

#include "scenes/outdoor/Garden_View.h"

using eng::Point;

namespace {

using Stage = GardenSwing::Stage;
using Drag = GardenSwing::Drag;

constexpr Point kLeftOfChain{-50, 0};    // window units
constexpr Point kNeedlePoint{290, 509};  // window units, not scaled

}  // namespace

GardenSubLevel::Panel_Data GardenSwing::Panel() const {
  return {.tool_pattern = "Tidora_GARDEN_Swing_Level_4_Tool_%d.png",
          .tools = {{{944, 634}}, {{919, 473}}, {{918, 350}}, {{943, 209}}}};
}

void GardenSwing::Build() {
  Swing_Picture = Add("Tidora_GARDEN_swing_Broken.png", {298, 445}, 2.0f);
  Ring_Chain = Add("Tidora_GARDEN_swing_ring_Chain.png", {224, 433});
  Ring_Chain->setAlpha(0);
  Needle_Thread = Add("Tidora_GARDEN_suidhaaga.png", {290, 509});
}

// --- touches: tool k is taken at stage k and dropped on the hand in drag mode k ---

void GardenSwing::Began(Point p) {
  static constexpr Row<GardenSwing, Stage> kRows[] = {
      {Stage::Hammer, &GardenSwing::Take},
      {Stage::Chain, &GardenSwing::Take},
      {Stage::Needle, &GardenSwing::Take},
      {Stage::Finish, &GardenSwing::Take},
  };
  Dispatch(*this, kRows, garden_.Stage, p);
}

void GardenSwing::Moved(Point p) {
  static constexpr Row<GardenSwing, Drag> kRows[] = {
      {Drag::Hammer, &GardenSwing::Dropped},
      {Drag::Chain, &GardenSwing::Dropped},
      {Drag::Needle, &GardenSwing::Dropped},
      {Drag::Finish, &GardenSwing::Dropped},
  };
  Dispatch(*this, kRows, garden_.Drag_Mode, p);
}

Point GardenSwing::Target(int k) const {
  switch (static_cast<Stage>(k)) {
    case Stage::Hammer:
      return Ring_Chain->position() + kLeftOfChain;
    case Stage::Chain:
      return Ring_Chain->position();
    case Stage::Needle:
      return kNeedlePoint;
    case Stage::Finish:
      return Needle_Thread->position();
  }
  return {};
}

void GardenSwing::Take(Point p) {
  const int k = garden_.Stage;
  if (!garden_.Take_Tool(Tool(k), p, Target(k), k)) return;
  // The new chain shows faintly where it goes.
  if (k == Code(Stage::Chain)) Ring_Chain->setAlpha(100);
}

void GardenSwing::Dropped(Point p) {
  const int k = garden_.Drag_Mode;
  if (!garden_.Drag_Onto(Tool(k), p, garden_.Hint_Hand)) return;
  garden_.Release(Tool(k));
  switch (static_cast<Drag>(k)) {
    case Drag::Hammer:
      garden_.Run_Chain(Hammer_Chain());
      break;
    case Drag::Chain:
      // The chain runs with the horse figure's finishing frames.
      garden_.Loop_Frames(Tool(k), {"Tidora_GARDEN_Horse_Level_2_Tool_5_Anim_2.png",
                                    "Tidora_GARDEN_Horse_Level_2_Tool_5.png"});
      garden_.Run_Chain(Chain_Chain());
      break;
    case Drag::Needle:
      garden_.Run_Chain(Needle_Chain());
      break;
    case Drag::Finish:
      garden_.Run_Chain(Finish_Chain());
      break;
    case Drag::None:
      break;
  }
}

// --- the chains, times from the drop ---

std::vector<GardenSwing::Step> GardenSwing::Hammer_Chain() {
  eng::Sprite* hammer = Tool(1);
  return {
      {0.0f, [hammer] { hammer->animate(eng::glideTo(0.5f, shell::Design(215, 467))); }},
      {0.7f,
       [this, hammer] {
         garden_.Loop_Frames(hammer,
                             PlayScene::Frames("Tidora_GARDEN_horse_Tool_3_Anim_%d.png", 1, 9));
         garden_.Repeat_Sound("hammer_1.mp3", 5, 0.5f);
       }},
      {4.0f,
       [this, hammer] {
         hammer->stopActions();
         garden_.Leave(hammer);
       }},
      {1.2f,
       [this] {
         Swing_Picture->setPicture("Tidora_GARDEN_swing_Tool_1_Complete.png");
         garden_.Burst_Over(Ring_Chain->position() + kLeftOfChain);
       }},
      {0.5f,
       [this] {
         garden_.Panel_Hint_At(Tool(2));
         Stage_To(Stage::Chain);
       }},
  };
}

std::vector<GardenSwing::Step> GardenSwing::Chain_Chain() {
  eng::Sprite* chain = Tool(2);
  return {
      {0.0f, [chain] { chain->animate(eng::glideTo(0.5f, shell::Design(267, 613))); }},
      {4.0f, [chain] { chain->animate(eng::glideTo(0.5f, shell::Design(274, 209))); }},
      {1.0f,
       [this, chain] {
         Ring_Chain->animate(eng::fadeDown(0.5f));
         Swing_Picture->setPicture("Tidora_GARDEN_swing_Repaired.png");
         chain->stopActions();
         garden_.Leave(chain);
       }},
      {1.2f, [this] { garden_.Burst_On(Ring_Chain); }},
      {0.5f,
       [this] {
         garden_.Panel_Hint_At(Tool(3));
         Stage_To(Stage::Needle);
       }},
  };
}

std::vector<GardenSwing::Step> GardenSwing::Needle_Chain() {
  eng::Sprite* needle = Tool(3);
  return {
      {0.0f, [needle] { needle->animate(eng::glideTo(0.5f, shell::Design(292, 515))); }},
      {0.7f,
       [this, needle] {
         garden_.Loop_Frames(
             needle, PlayScene::Frames("Tidora_GARDEN_Swing_Tool_2_SuiDhaaga_%d.png", 1, 7));
       }},
      {4.0f,
       [this, needle] {
         needle->stopActions();
         garden_.Leave(needle);
       }},
      {1.2f,
       [this] {
         Swing_Picture->setPicture("Tidora_GARDEN_swing_DhagaComplete.png");
         garden_.Burst_Over(Ring_Chain->position() + kLeftOfChain);
       }},
      {0.5f,
       [this] {
         Needle_Thread->animate(eng::fadeDown(0.5f));
         garden_.Panel_Hint_At(Tool(4));
         Stage_To(Stage::Finish);
       }},
  };
}

std::vector<GardenSwing::Step> GardenSwing::Finish_Chain() {
  return {
      {0.0f,
       [this] {
         Swing_Picture->setPicture("Tidora_GARDEN_swing_Level_Done.png");
         garden_.Leave(Tool(4));
       }},
      {1.2f,
       [this] {
         garden_.Burst_On(Swing_Picture);
         garden_.Hot_Spot(4)->setPicture("Tidora_GARDEN_swing_Level_Done.png");
       }},
      {1.5f, [this] { garden_.Sub_Level_End(); }},
  };
}
