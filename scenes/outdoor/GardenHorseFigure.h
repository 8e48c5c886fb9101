// Garden sub-level 2, the horse figure: four missing pieces go from the panel onto their
// places, one after the other; then tool 5, dropped on the figure, works its way down it by
// itself.
#pragma once

#include <array>

#include "scenes/outdoor/GardenSubLevel.h"

class GardenHorseFigure : public GardenSubLevel {
 public:
  static constexpr int Piece_Count = 4;
  // Piece k is taken at stage k and held in drag mode k; tool 5 finishes the figure.
  enum Stages : int {
    Take_Piece_1 = 1,
    Take_Piece_2 = 2,
    Take_Piece_3 = 3,
    Take_Piece_4 = 4,
    Take_Finisher = 5,
  };
  enum Drag_Modes : int {
    Hold_Piece_1 = 1,
    Hold_Piece_2 = 2,
    Hold_Piece_3 = 3,
    Hold_Piece_4 = 4,
    Hold_Finisher = 5,
    Idle = 100,
  };

  using GardenSubLevel::GardenSubLevel;

  Panel_Data Panel() const override;
  void Build() override;
  void Began(eng::Point p) override;
  void Moved(eng::Point p) override;

  eng::Sprite* Shadow = nullptr;                  // the last burst shows here
  std::array<eng::Sprite*, Piece_Count> Parts{};  // ghost slots of pieces 1 to 4
  eng::Sprite* Finisher() const { return Tool(5); }

 private:
  void Take_Piece(int k, Drag_Modes mode, eng::Point p);
  void Place_Piece(int k, Stages next, eng::Point p);
  void Finisher_Moved(eng::Point p);
  void Finish();
};
