#include "scenes/outdoor/GardenHorseFigure.h"

#include "scenes/home/DropTargets.h"
#include "scenes/outdoor/Garden_View.h"

using eng::Point;

namespace {

using Stage = GardenHorseFigure::Stage;
using Drag = GardenHorseFigure::Drag;

constexpr Design_Point kPartsAt[GardenHorseFigure::Piece_Count] = {
    {514, 299}, {516, 356}, {515, 408}, {515, 469}};
constexpr Point kAboveLastPart{0, -50};  // the finisher's hint bobs lower, window units

}  // namespace

GardenSubLevel::Panel_Data GardenHorseFigure::Panel() const {
  return {.tool_pattern = "Tidora_GARDEN_Horse_Level_2_Tool_%d.png",
          .tools = {{{925, 647}}, {{928, 534}}, {{929, 448}}, {{928, 349}}, {{926, 227}}}};
}

void GardenHorseFigure::Build() {
  Add("Tidora_GARDEN_horse2_Char_Panel.png", {512, 384});
  Shadow = Add("Tidora_GARDEN_horse_Char_Shado.png", {512, 384});
  for (int k = 1; k <= Piece_Count; ++k) {
    Parts[k - 1] = Add(PlayScene::Picture("Tidora_GARDEN_Horse2_part_%d.png", k), kPartsAt[k - 1]);
    Parts[k - 1]->setAlpha(0);
  }
}

// --- touches ---

void GardenHorseFigure::Began(Point p) {
  static constexpr Row<GardenHorseFigure, Stage> kRows[] = {
      {Stage::Piece_1, &GardenHorseFigure::Take_Piece},
      {Stage::Piece_2, &GardenHorseFigure::Take_Piece},
      {Stage::Piece_3, &GardenHorseFigure::Take_Piece},
      {Stage::Piece_4, &GardenHorseFigure::Take_Piece},
      {Stage::Finish, &GardenHorseFigure::Take_Finisher},
  };
  Dispatch(*this, kRows, garden_.Stage, p);
}

void GardenHorseFigure::Moved(Point p) {
  static constexpr Row<GardenHorseFigure, Drag> kRows[] = {
      {Drag::Piece_1, &GardenHorseFigure::Piece_Moved},
      {Drag::Piece_2, &GardenHorseFigure::Piece_Moved},
      {Drag::Piece_3, &GardenHorseFigure::Piece_Moved},
      {Drag::Piece_4, &GardenHorseFigure::Piece_Moved},
      {Drag::Finish, &GardenHorseFigure::Finisher_Moved},
  };
  Dispatch(*this, kRows, garden_.Drag_Mode, p);
}

// Piece k is taken at stage k and held in drag mode k.
void GardenHorseFigure::Take_Piece(Point p) {
  const int k = garden_.Stage;
  garden_.Take_Part(Tool(k), Parts[k - 1], p, k);
}

void GardenHorseFigure::Piece_Moved(Point p) {
  const int k = garden_.Drag_Mode;
  if (!garden_.Place_Part(Tool(k), Parts[k - 1], p)) return;
  garden_.Stage = k + 1;
  garden_.Panel_Hint_At(Tool(k + 1));
}

void GardenHorseFigure::Take_Finisher(Point p) {
  garden_.Take_Tool(Finisher(), p, Parts[3]->position() + kAboveLastPart, Code(Drag::Finish));
}

void GardenHorseFigure::Finisher_Moved(Point p) {
  if (!garden_.Drag_Onto(Finisher(), p, Parts[3])) return;
  garden_.Hint_Hide();
  Drag_To(Drag::None);
  // It keeps tag 2: the drag mode alone keeps it from a second drop.
  garden_.Loop_Frames(Finisher(), {"Tidora_GARDEN_Horse_Level_2_Tool_5.png",
                                   "Tidora_GARDEN_Horse_Level_2_Tool_5_Anim_2.png"});
  Finish();
}

void GardenHorseFigure::Finish() {
  auto move_to = [this](Design_Point at) {
    Finisher()->animate(eng::glideTo(0.5f, shell::Design(at)));
  };
  garden_.Run_Chain({
      {0.3f,
       [move_to] {
         move_to({586, 403});
       }},
      {2.0f,
       [move_to] {
         move_to({583, 360});
       }},
      {2.0f,
       [move_to] {
         move_to({592, 310});
       }},
      {2.0f, [this] { garden_.Leave(Finisher()); }},
      {1.0f,
       [this] {
         garden_.Burst_On(Shadow);
         garden_.Hot_Spot(2)->setPicture("Tidora_GARDEN_fullhorse.png");
       }},
      {1.0f, [this] { garden_.Sub_Level_End(); }},
  });
}
