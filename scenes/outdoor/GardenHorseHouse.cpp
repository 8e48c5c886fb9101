#include "scenes/outdoor/GardenHorseHouse.h"

#include "scenes/home/DropTargets.h"
#include "scenes/outdoor/Garden_View.h"

using eng::Point;

namespace {

using Stage = GardenHorseHouse::Stage;
using Drag = GardenHorseHouse::Drag;

const char* const kFire = "Tidora_GARDEN_Fire_1.png";
const char* const kSmoke = "Tidora_GARDEN_horse_smok_1.png";
const char* const kCrack = "Tidora_GARDEN_Horse_Crack.png";
constexpr Design_Point kCracksAt[3] = {{299, 674}, {197, 569}, {377, 173}};
constexpr Design_Point kSmokeAt[2] = {{297, 313}, {124, 439}};
constexpr Design_Point kFiresAt[2] = {{316, 264}, {142, 258}};
constexpr Point kBesideCrack{50, 50};  // where the hammer knocks, window units

// The shower and the steamer rub their spots away; a spot that is out keeps tag 2.
const Rubbing kShowerRub{.work_sound = "shower_playing.mp3", .clean_tag = 2, .hide_hint = true};
const Rubbing kSteamerRub{.work_sound = "hairDryer.mp3", .clean_tag = 2, .hide_hint = true};

std::vector<eng::Sprite*> Row_Of(const std::array<eng::Sprite*, 2>& spots) {
  return {spots.begin(), spots.end()};
}

}  // namespace

GardenSubLevel::Panel_Data GardenHorseHouse::Panel() const {
  return {.tool_pattern = "Tidora_GARDEN_Horse_Level_1_Tool_%d.png",
          .tools = {{{926, 607}, {0.35f, 0.35f}}, {{945, 463}, {0.8f, 0.8f}}, {{941, 276}}}};
}

void GardenHorseHouse::Build() {
  House = Add("Tidora_GARDEN_horse.png", {290, 397});
  Broken_Pipe = Add("Tidora_GARDEN_Horse_Broken_Pipe.png", {194, 326});
  Broken_Horse = Add("Tidora_GARDEN_Horse_Broken_Horse.png", {242, 284});
  Real_Horse = Add("Tidora_GARDEN_Horse_Real_Horse.png", {229, 454});
  Real_Horse->setAlpha(0);
  Add("Tidora_GARDEN_Horse_Upper_case.png", {197, 442});
  for (int i = 0; i < 3; ++i) Cracks[i] = Add(kCrack, kCracksAt[i]);
  for (int k = 0; k < 2; ++k) {
    Smoke[k] = Add(kSmoke, kSmokeAt[k]);
    Smoke[k]->setAlpha(0);
    garden_.Loop_Frames(Smoke[k], PlayScene::Frames("Tidora_GARDEN_horse_smok_%d.png", 1, 6));
    Fires[k] = Add(kFire, kFiresAt[k]);
    Fires[k]->setAngle(45.0f);
    garden_.Loop_Frames(Fires[k], PlayScene::Frames("Tidora_GARDEN_Fire_%d.png", 1, 16));
  }
}

// --- touches ---

void GardenHorseHouse::Began(Point p) {
  static constexpr Row<GardenHorseHouse, Stage> kRows[] = {
      {Stage::Shower, &GardenHorseHouse::Take_Shower},
      {Stage::Steamer, &GardenHorseHouse::Take_Steamer},
      {Stage::Hammer, &GardenHorseHouse::Take_Hammer},
      {Stage::Pipe, &GardenHorseHouse::Tap_Pipe},
      {Stage::Horse, &GardenHorseHouse::Tap_Horse},
  };
  Dispatch(*this, kRows, garden_.Stage, p);
}

void GardenHorseHouse::Moved(Point p) {
  static constexpr Row<GardenHorseHouse, Drag> kRows[] = {
      {Drag::Shower, &GardenHorseHouse::Shower_Moved},
      {Drag::Steamer, &GardenHorseHouse::Steamer_Moved},
      {Drag::Hammer, &GardenHorseHouse::Hammer_Moved},
  };
  Dispatch(*this, kRows, garden_.Drag_Mode, p);
}

void GardenHorseHouse::Take_Shower(Point p) {
  if (!garden_.Take_Tool(Shower(), p, Fires[0]->position(), Code(Drag::Shower))) return;
  garden_.Loop_Frames(Shower(), PlayScene::Frames("Tidora_GARDEN_horse_shower_%d.png", 1, 4));
}

void GardenHorseHouse::Take_Steamer(Point p) {
  if (!garden_.Take_Tool(Steamer(), p, Smoke[0]->position(), Code(Drag::Steamer))) return;
  garden_.Loop_Frames(Steamer(), PlayScene::Frames("Tidora_GARDEN_horse_steem_%d.png", 1, 3));
}

void GardenHorseHouse::Take_Hammer(Point p) {
  garden_.Take_Tool(Hammer(), p, Cracks[0]->position(), Code(Drag::Hammer));
}

void GardenHorseHouse::Tap_Pipe(Point p) {
  if (!garden_.Tap_Step(Broken_Pipe, p)) return;
  garden_.Run_Chain({
      {0.2f, [this] { garden_.Hint_Hide(); }},
      {0.2f, [this] { Broken_Pipe->animate(eng::fadeDown(0.5f)); }},
      {0.7f, [this] { garden_.Hint_At(Broken_Horse); }},
      {0.3f,
       [this] {
         garden_.Burst_On(Broken_Pipe);
         Stage_To(Stage::Horse);
       }},
  });
}

void GardenHorseHouse::Tap_Horse(Point p) {
  if (!garden_.Tap_Step(Broken_Horse, p)) return;
  garden_.Run_Chain({
      {0.2f, [this] { garden_.Hint_Hide(); }},
      {0.2f,
       [this] {
         Broken_Horse->animate(eng::fadeDown(0.5f));
         Real_Horse->animate(eng::fadeUp(0.5f));
       }},
      // Both taps give their burst where the pipe was.
      {0.7f,
       [this] {
         garden_.Burst_On(Broken_Pipe);
         Stage_To(Stage::None);
       }},
      {0.7f, [this] { End(); }},
  });
}

// --- tools at work ---

void GardenHorseHouse::Shower_Moved(Point p) {
  Shower()->place(p);
  kShowerRub.Rub(garden_, Shower(), Row_Of(Fires), [this](int k) {
    ++Fire_Count;
    Smoke[k]->animate(eng::fadeUp(1.0f));
    if (Fire_Count >= 2)
      garden_.Run_Chain(garden_.Tool_Done(Shower(), House, Steamer(), Code(Stage::Steamer)));
  });
}

void GardenHorseHouse::Steamer_Moved(Point p) {
  Steamer()->place(p);
  kSteamerRub.Rub(garden_, Steamer(), Row_Of(Smoke), [this](int) {
    ++Smoke_Count;
    if (Smoke_Count >= 2)
      garden_.Run_Chain(garden_.Tool_Done(Steamer(), House, Hammer(), Code(Stage::Hammer)));
  });
}

void GardenHorseHouse::Hammer_Moved(Point p) {
  Hammer()->place(p);
  // The hammer moves beside each crack it meets, and the cracks after it are tested there.
  for (int i = 0; i < 3; ++i) {
    if (Cracks[i]->tag() != 1 || !Drop_Meets(Hammer(), Cracks[i])) continue;
    Cracks[i]->setTag(2);
    Drag_To(Drag::None);
    garden_.Hint_Hide();
    Hammer()->place(Cracks[i]->position() + kBesideCrack);
    Cracks[i]->animate(eng::inOrder(eng::pauseFor(0.3f), eng::fadeDown(0.7f)));
    Hammer()->animate(eng::flipThrough(eng::Flipbook::make(
        PlayScene::Frames("Tidora_GARDEN_horse_Tool_3_Anim_%d.png", 1, 9), 0.1f)));
    garden_.Run_Chain({
        {0.5f, [] { shell::Play_Effect("hammer_1.mp3"); }},
        {0.5f, [this] { Hammered(); }},
    });
  }
}

void GardenHorseHouse::Hammered() {
  ++Crack_Count;
  if (Crack_Count < 3) {
    // The hammer follows the finger again on its next move.
    Drag_To(Drag::Hammer);
    for (eng::Sprite* crack : Cracks) {
      if (crack->tag() == 1) {
        garden_.Hint_At(crack);
        break;
      }
    }
    return;
  }
  Drag_To(Drag::None);
  garden_.Leave(Hammer());
  garden_.Hint_At(Broken_Pipe);
  Stage_To(Stage::Pipe);
}

void GardenHorseHouse::End() {
  garden_.Hot_Spot(1)->setPicture("Tidora_GARDEN_horse_house_Done.png");
  garden_.House_Smoke->stopActions();
  garden_.House_Smoke->setShown(false);
  garden_.Sub_Level_End();
}
