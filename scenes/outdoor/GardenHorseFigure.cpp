#include "scenes/outdoor/GardenHorseFigure.h"

#include "scenes/home/DropTargets.h"
#include "scenes/outdoor/Garden_View.h"

using eng::Point;

namespace {

constexpr Design_Point kPartsAt[GardenHorseFigure::Piece_Count] = {
    {514, 299}, {516, 356}, {515, 408}, {515, 469}};
constexpr Point kBelowLastPart{0, -50};  // the finisher's hint bobs lower, window units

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
  static const Touch_Row<GardenHorseFigure> kRows[] = {
      {Take_Piece_1, [](GardenHorseFigure& f, Point p) { f.Take_Piece(1, Hold_Piece_1, p); }},
      {Take_Piece_2, [](GardenHorseFigure& f, Point p) { f.Take_Piece(2, Hold_Piece_2, p); }},
      {Take_Piece_3, [](GardenHorseFigure& f, Point p) { f.Take_Piece(3, Hold_Piece_3, p); }},
      {Take_Piece_4, [](GardenHorseFigure& f, Point p) { f.Take_Piece(4, Hold_Piece_4, p); }},
      {Take_Finisher,
       [](GardenHorseFigure& f, Point p) {
         f.garden_.Take_Tool(f.Finisher(), p, f.Parts[3]->position() + kBelowLastPart,
                             Hold_Finisher);
       }},
  };
  Dispatch(kRows, garden_.Stage, *this, p);
}

void GardenHorseFigure::Moved(Point p) {
  static const Touch_Row<GardenHorseFigure> kRows[] = {
      {Hold_Piece_1, [](GardenHorseFigure& f, Point p) { f.Place_Piece(1, Take_Piece_2, p); }},
      {Hold_Piece_2, [](GardenHorseFigure& f, Point p) { f.Place_Piece(2, Take_Piece_3, p); }},
      {Hold_Piece_3, [](GardenHorseFigure& f, Point p) { f.Place_Piece(3, Take_Piece_4, p); }},
      {Hold_Piece_4, [](GardenHorseFigure& f, Point p) { f.Place_Piece(4, Take_Finisher, p); }},
      {Hold_Finisher, [](GardenHorseFigure& f, Point p) { f.Finisher_Moved(p); }},
  };
  Dispatch(kRows, garden_.Drag_Mode, *this, p);
}

void GardenHorseFigure::Take_Piece(int k, Drag_Modes mode, Point p) {
  garden_.Take_Part(Tool(k), Parts[k - 1], p, mode);
}

void GardenHorseFigure::Place_Piece(int k, Stages next, Point p) {
  if (!garden_.Place_Part(Tool(k), Parts[k - 1], p)) return;
  garden_.Stage = next;
  garden_.Panel_Hint_At(Tool(k + 1));
}

void GardenHorseFigure::Finisher_Moved(Point p) {
  if (!garden_.Drag_Onto(Finisher(), p, Parts[3])) return;
  garden_.Hint_Hide();
  garden_.Drag_Mode = Idle;
  // It keeps tag 2: the drag mode alone keeps it from a second drop.
  garden_.Loop_Frames(Finisher(), {"Tidora_GARDEN_Horse_Level_2_Tool_5.png",
                                   "Tidora_GARDEN_Horse_Level_2_Tool_5_Anim_2.png"});
  Finish();
}

void GardenHorseFigure::Finish() {
  auto move_to = [this](Design_Point at) { garden_.Glide_To(Finisher(), at); };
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
