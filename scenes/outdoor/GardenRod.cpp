#include "scenes/outdoor/GardenRod.h"

#include "scenes/outdoor/Garden_View.h"

using eng::Point;

namespace {

const char* const kCrack = "Tidora_GARDEN_Slide_Crack.png";
const char* const kSmoke = "Tidora_GARDEN_horse_smok_1.png";
const char* const kFire = "Tidora_GARDEN_Fire_1.png";
const char* const kPart = "Tidora_GARDEN_Level_5_Tool_3_Tool_%d.png";
constexpr Design_Point kCracksAt[2] = {{509, 407}, {234, 294}};
constexpr Design_Point kSmokeAt[2] = {{509, 484}, {237, 396}};
constexpr Design_Point kFiresAt[2] = {{499, 481}, {231, 374}};
constexpr Design_Point kSlotsAt[GardenRod::Part_Count] = {
    {500, 396}, {380, 293}, {516, 289}, {645, 322}};
constexpr Design_Point kPartsAt[GardenRod::Part_Count] = {
    {923, 624}, {928, 473}, {934, 344}, {933, 214}};

constexpr Rubbing kShowerRub = Garden_View::Rubbing_With("shower_playing.mp3");
constexpr Rubbing kSteamerRub = Garden_View::Rubbing_With("hairDryer.mp3");
constexpr Rubbing kCrackRub = Garden_View::Rubbing_With("Rubbing.mp3");

}  // namespace

GardenSubLevel::Panel_Data GardenRod::Panel() const {
  return {
      .tool_pattern = "Tidora_GARDEN_Level_5_Tool_%d.png",
      .tools = {
          {{931, 625}, {0.35f, 0.35f}}, {{946, 523}, {0.8f, 0.8f}}, {{929, 382}}, {{919, 217}}}};
}

void GardenRod::Build() {
  Rod_Figure = Add("Tidora_GARDEN_rod_Char.png", {362, 340});
  Broken_Piece = Add("Tidora_GARDEN_rod_Broken.png", {214, 470});
  // One smoke and one fire animation, shared by both spots of each.
  auto smoke = eng::Flipbook::make(Garden_View::Smoke_Frames(), 0.1f);
  auto fire = eng::Flipbook::make(Garden_View::Fire_Frames(), 0.1f);
  for (int k = 0; k < 2; ++k) {
    Cracks[k] = Add(kCrack, kCracksAt[k]);
    Smoke[k] = Add(kSmoke, kSmokeAt[k]);
    Smoke[k]->setAlpha(0);
    garden_.Loop_Frames(Smoke[k], smoke);
    Fires[k] = Add(kFire, kFiresAt[k]);
    garden_.Loop_Frames(Fires[k], fire);
  }
  Build_Popup();
}

void GardenRod::Build_Popup() {
  if (!Popup.Build_Closed(garden_, 1000)) return;
  eng::Sprite* backdrop = Popup.Add("Tidora_Black_BG.jpg", {512, 384});
  backdrop->setAlpha(150);
  Popup.Add("Tidora_GARDEN_Level_5_Tool_3_Popup.png", {512, 384});
  Popup.Add("Tidora_GARDEN_Level_5_Tool_3_Shadow.png", {512, 384});
  Popup.Add("Tidora_Tool_Panel.png", {926, 437});
  for (int k = 1; k <= Part_Count; ++k) {
    const std::string picture = PlayScene::Picture(kPart, k);
    Slots[k - 1] = Popup.Add(picture, kSlotsAt[k - 1]);
    Slots[k - 1]->setAlpha(0);
    Parts[k - 1] = Popup.Add(picture, kPartsAt[k - 1], 10);
  }
  for (int k = 2; k <= Part_Count; ++k) Slots[k - 1]->setDepth(2);
  Slots[0]->setDepth(3);
  Parts[0]->setScale(0.5f * shell::Mean_Scale());
}

// --- touches ---

void GardenRod::Began(Point p) {
  static const Touch_Row<GardenRod> kPanelRows[] = {
      {Take_Shower,
       [](GardenRod& r, Point p) {
         r.garden_.Take_Tool(r.Shower(), p, r.Fires[0]->position(), Hold_Shower,
                             Garden_View::Shower_Frames());
       }},
      {Take_Steamer,
       [](GardenRod& r, Point p) {
         r.garden_.Take_Tool(r.Steamer(), p, r.Smoke[0]->position(), Hold_Steamer,
                             Garden_View::Steamer_Frames());
       }},
      {Tap_Opener, [](GardenRod& r, Point p) { r.Opener_Tapped(p); }},
      {Take_Rubber,
       [](GardenRod& r, Point p) {
         r.garden_.Take_Tool(r.Rubber(), p, r.Cracks[0]->position(), Hold_Rubber);
       }},
  };
  static const Touch_Row<GardenRod> kPopupRows[] = {
      {Take_Part_1,
       [](GardenRod& r, Point p) { r.garden_.Take_Part(r.Parts[0], r.Slots[0], p, Hold_Part_1); }},
      {Take_Part_2,
       [](GardenRod& r, Point p) { r.garden_.Take_Part(r.Parts[1], r.Slots[1], p, Hold_Part_2); }},
      {Take_Part_3,
       [](GardenRod& r, Point p) { r.garden_.Take_Part(r.Parts[2], r.Slots[2], p, Hold_Part_3); }},
      {Take_Part_4,
       [](GardenRod& r, Point p) { r.garden_.Take_Part(r.Parts[3], r.Slots[3], p, Hold_Part_4); }},
  };
  if (Popup.Is_Open()) {
    Dispatch(kPopupRows, garden_.Stage, *this, p);
  } else {
    Dispatch(kPanelRows, garden_.Stage, *this, p);
  }
}

void GardenRod::Moved(Point p) {
  static const Touch_Row<GardenRod> kPanelRows[] = {
      {Hold_Shower, [](GardenRod& r, Point p) { r.Shower_Moved(p); }},
      {Hold_Steamer, [](GardenRod& r, Point p) { r.Steamer_Moved(p); }},
      {Hold_Rubber, [](GardenRod& r, Point p) { r.Rubber_Moved(p); }},
  };
  static const Touch_Row<GardenRod> kPopupRows[] = {
      {Hold_Part_1, [](GardenRod& r, Point p) { r.Place_Part(1, Take_Part_2, p); }},
      {Hold_Part_2, [](GardenRod& r, Point p) { r.Place_Part(2, Take_Part_3, p); }},
      {Hold_Part_3, [](GardenRod& r, Point p) { r.Place_Part(3, Take_Part_4, p); }},
      {Hold_Part_4, [](GardenRod& r, Point p) { r.Place_Part(4, Parts_Placed, p); }},
  };
  if (Popup.Is_Open()) {
    Dispatch(kPopupRows, garden_.Drag_Mode, *this, p);
  } else {
    Dispatch(kPanelRows, garden_.Drag_Mode, *this, p);
  }
}

// Tool 3 is not dragged: the tap sends it away and opens the pop-up.
void GardenRod::Opener_Tapped(Point p) {
  // Without its pop-up the tool stays on the panel.
  if (!Popup.Built() || !garden_.Tap_Step(Opener(), p)) return;
  garden_.Hint_Hide();
  garden_.Leave(Opener());
  // Drawn over the pop-up, which has the same z but came first.
  garden_.Panel_Hint_Hand->setDepth(1000);
  garden_.Panel_Hint_At(Parts[0]);
  Popup.Open();
  garden_.Stage = Take_Part_1;
}

void GardenRod::Place_Part(int k, Stages next, Point p) {
  if (!garden_.Place_Part(Parts[k - 1], Slots[k - 1], p)) return;
  garden_.Stage = next;
  if (k < Part_Count) {
    garden_.Panel_Hint_At(Parts[k]);
  } else {
    All_Parts_Placed();
  }
}

// --- rubbing ---

void GardenRod::Shower_Moved(Point p) {
  garden_.Rub_Pair(
      Shower(), p, kShowerRub, Fires, Fire_Count, true,
      [this](int k) { Smoke[k]->animate(eng::fadeUp(1.0f)); },
      [this] {
        garden_.Run_Chain(garden_.Tool_Done(Shower(), Rod_Figure, Steamer(), Take_Steamer));
      });
}

void GardenRod::Steamer_Moved(Point p) {
  garden_.Rub_Pair(Steamer(), p, kSteamerRub, Smoke, Smoke_Count, true, nullptr, [this] {
    garden_.Run_Chain(garden_.Tool_Done(Steamer(), Rod_Figure, Opener(), Tap_Opener));
  });
}

void GardenRod::Rubber_Moved(Point p) {
  garden_.Rub_Pair(Rubber(), p, kCrackRub, Cracks, Crack_Count, true, nullptr, [this] { End(); });
}

// --- chains ---

void GardenRod::All_Parts_Placed() {
  garden_.Run_Chain({
      {0.5f, [this] { Broken_Piece->setPicture("Tidora_GARDEN_rod_compliet_Done.png"); }},
      {1.0f, [this] { Garden_View::Pop_Close(Popup); }},
      {0.5f, [this] { garden_.Panel_Hint_At(Rubber()); }},
      {0.5f, [this] { garden_.Stage = Take_Rubber; }},
  });
}

void GardenRod::End() {
  garden_.Run_Chain({
      {0.0f, [this] { garden_.Drag_Mode = Idle; }},
      {0.5f, [this] { garden_.Leave(Rubber()); }},
      {1.2f,
       [this] {
         garden_.Burst_On(Rod_Figure);
         garden_.Hot_Spot(5)->setPicture("Tidora_GARDEN_rod_Done.png");
       }},
      {1.2f, [this] { garden_.Close_Sub_Level(); }},
      // Its done mark stays clear; the hot-spot's tag keeps it shut.
      {0.5f, [this] { garden_.Point_To_Next_Hot_Spot(false); }},
  });
}
