// Garden sub-level 2, the horse figure: four missing pieces go from the panel onto their
// places, one after the other; then tool 5, dropped on the figure, works its way down it by
// itself.
#pragma once

#include <array>

#include "scenes/outdoor/GardenSubLevel.h"

class GardenHorseFigure : public GardenSubLevel {
 public:
  // Stage and drag mode k (1 to 4): piece k; 5: the finishing tool.
  enum class Stage { Piece_1 = 1, Piece_2 = 2, Piece_3 = 3, Piece_4 = 4, Finish = 5 };
  enum class Drag { Piece_1 = 1, Piece_2 = 2, Piece_3 = 3, Piece_4 = 4, Finish = 5, None = 100 };
  static constexpr int Piece_Count = 4;

  using GardenSubLevel::GardenSubLevel;

  Panel_Data Panel() const override;
  void Build() override;
  void Began(eng::Point p) override;
  void Moved(eng::Point p) override;

  eng::Sprite* Shadow = nullptr;                  // the last burst shows here
  std::array<eng::Sprite*, Piece_Count> Parts{};  // ghost slots of pieces 1 to 4
  eng::Sprite* Finisher() const { return Tool(5); }

 private:
  void Take_Piece(eng::Point p);
  void Take_Finisher(eng::Point p);
  void Piece_Moved(eng::Point p);
  void Finisher_Moved(eng::Point p);
  void Finish();
};
