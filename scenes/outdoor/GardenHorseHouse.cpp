#include "scenes/outdoor/GardenHorseHouse.h"

#include "scenes/home/DropTargets.h"
#include "scenes/outdoor/Garden_View.h"

using eng::Point;

namespace {

const char* const kFire = "Tidora_GARDEN_Fire_1.png";
const char* const kSmoke = "Tidora_GARDEN_horse_smok_1.png";
const char* const kCrack = "Tidora_GARDEN_Horse_Crack.png";
constexpr Design_Point kCracksAt[3] = {{299, 674}, {197, 569}, {377, 173}};
constexpr Design_Point kSmokeAt[2] = {{297, 313}, {124, 439}};
constexpr Design_Point kFiresAt[2] = {{316, 264}, {142, 258}};
constexpr Point kBesideCrack{50, 50};  // where the hammer knocks, window units

constexpr Rubbing kShowerRub = Garden_View::Rubbing_With("shower_playing.mp3");
constexpr Rubbing kSteamerRub = Garden_View::Rubbing_With("hairDryer.mp3");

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
    garden_.Loop_Frames(Smoke[k], Garden_View::Smoke_Frames());
    Fires[k] = Add(kFire, kFiresAt[k]);
    Fires[k]->setAngle(45.0f);
    garden_.Loop_Frames(Fires[k], Garden_View::Fire_Frames());
  }
}

// --- touches ---

void GardenHorseHouse::Began(Point p) {
  static const Touch_Row<GardenHorseHouse> kRows[] = {
      {Take_Shower,
       [](GardenHorseHouse& h, Point p) {
         h.garden_.Take_Tool(h.Shower(), p, h.Fires[0]->position(), Hold_Shower,
                             Garden_View::Shower_Frames());
       }},
      {Take_Steamer,
       [](GardenHorseHouse& h, Point p) {
         h.garden_.Take_Tool(h.Steamer(), p, h.Smoke[0]->position(), Hold_Steamer,
                             Garden_View::Steamer_Frames());
       }},
      {Take_Hammer,
       [](GardenHorseHouse& h, Point p) {
         h.garden_.Take_Tool(h.Hammer(), p, h.Cracks[0]->position(), Hold_Hammer);
       }},
      {Tap_Pipe, [](GardenHorseHouse& h, Point p) { h.Pipe_Tapped(p); }},
      {Tap_Horse, [](GardenHorseHouse& h, Point p) { h.Horse_Tapped(p); }},
  };
  Dispatch(kRows, garden_.Stage, *this, p);
}

void GardenHorseHouse::Moved(Point p) {
  static const Touch_Row<GardenHorseHouse> kRows[] = {
      {Hold_Shower, [](GardenHorseHouse& h, Point p) { h.Shower_Moved(p); }},
      {Hold_Steamer, [](GardenHorseHouse& h, Point p) { h.Steamer_Moved(p); }},
      {Hold_Hammer, [](GardenHorseHouse& h, Point p) { h.Hammer_Moved(p); }},
  };
  Dispatch(kRows, garden_.Drag_Mode, *this, p);
}

void GardenHorseHouse::Pipe_Tapped(Point p) {
  if (!garden_.Tap_Step(Broken_Pipe, p)) return;
  garden_.Run_Chain({
      {0.2f, [this] { garden_.Hint_Hide(); }},
      {0.2f, [this] { Broken_Pipe->animate(eng::fadeDown(0.5f)); }},
      {0.7f, [this] { garden_.Hint_At(Broken_Horse); }},
      {0.3f,
       [this] {
         garden_.Burst_On(Broken_Pipe);
         garden_.Stage = Tap_Horse;
       }},
  });
}

void GardenHorseHouse::Horse_Tapped(Point p) {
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
         garden_.Stage = Mended;
       }},
      {0.7f, [this] { End(); }},
  });
}

// --- tools at work ---

// The hand hides at the first lowering and does not come back for the second spot.
void GardenHorseHouse::Shower_Moved(Point p) {
  garden_.Rub_Pair(
      Shower(), p, kShowerRub, Fires, Fire_Count, false,
      [this](int k) { Smoke[k]->animate(eng::fadeUp(1.0f)); },
      [this] { garden_.Run_Chain(garden_.Tool_Done(Shower(), House, Steamer(), Take_Steamer)); });
}

void GardenHorseHouse::Steamer_Moved(Point p) {
  garden_.Rub_Pair(Steamer(), p, kSteamerRub, Smoke, Smoke_Count, false, nullptr, [this] {
    garden_.Run_Chain(garden_.Tool_Done(Steamer(), House, Hammer(), Take_Hammer));
  });
}

void GardenHorseHouse::Hammer_Moved(Point p) {
  Hammer()->place(p);
  // The hammer moves beside each crack it meets, and the cracks after it are tested there.
  for (int i = 0; i < 3; ++i) {
    if (Cracks[i]->tag() != 1 || !Drop_Meets(Hammer(), Cracks[i])) continue;
    Cracks[i]->setTag(2);
    garden_.Drag_Mode = Idle;
    garden_.Hint_Hide();
    Hammer()->place(Cracks[i]->position() + kBesideCrack);
    Cracks[i]->animate(eng::inOrder(eng::pauseFor(0.3f), eng::fadeDown(0.7f)));
    Hammer()->animate(eng::flipThrough(eng::Flipbook::make(Garden_View::Hammer_Frames(), 0.1f)));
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
    garden_.Drag_Mode = Hold_Hammer;
    for (eng::Sprite* crack : Cracks) {
      if (crack->tag() == 1) {
        garden_.Hint_At(crack);
        break;
      }
    }
    return;
  }
  garden_.Drag_Mode = Idle;
  garden_.Leave(Hammer());
  garden_.Hint_At(Broken_Pipe);
  garden_.Stage = Tap_Pipe;
}

void GardenHorseHouse::End() {
  garden_.Hot_Spot(1)->setPicture("Tidora_GARDEN_horse_house_Done.png");
  garden_.House_Smoke->stopActions();
  garden_.House_Smoke->setShown(false);
  garden_.Sub_Level_End();
}
