// Garden sub-level 5, the rod figure, which burns in two places and has a broken piece and two
// cracks: the shower puts the fires out, the steamer clears the smoke that rises there, a tap
// on tool 3 opens a pop-up of its own whose four rod parts go from its panel onto their slots,
// and last tool 4 rubs the cracks away.
//
// While the pop-up is open the stage counts its parts (1 to 4) and the main panel's tools do
// not answer; the open flag tells the two meanings of a stage apart.
#pragma once

#include <array>

#include "scenes/outdoor/GardenSubLevel.h"

class GardenRod : public GardenSubLevel {
 public:
  static constexpr int Part_Count = 4;
  enum Stages : int {
    Take_Shower = 1,
    Take_Steamer = 2,
    Tap_Opener = 3,
    Take_Rubber = 5,
    // With the pop-up open: part k is taken at stage k.
    Take_Part_1 = 1,
    Take_Part_2 = 2,
    Take_Part_3 = 3,
    Take_Part_4 = 4,
    Parts_Placed = 5,
  };
  enum Drag_Modes : int {
    Hold_Shower = 1,
    Hold_Steamer = 2,
    Hold_Rubber = 5,
    // With the pop-up open: part k is held in drag mode k.
    Hold_Part_1 = 1,
    Hold_Part_2 = 2,
    Hold_Part_3 = 3,
    Hold_Part_4 = 4,
    Idle = 100,
  };

  using GardenSubLevel::GardenSubLevel;

  Panel_Data Panel() const override;
  void Build() override;
  void Began(eng::Point p) override;
  void Moved(eng::Point p) override;

  eng::Sprite* Rod_Figure = nullptr;  // the bursts of the three rubbing tools show here
  eng::Sprite* Broken_Piece = nullptr;
  std::array<eng::Sprite*, 2> Cracks{};
  std::array<eng::Sprite*, 2> Smoke{};
  std::array<eng::Sprite*, 2> Fires{};
  int Fire_Count = 0;
  int Smoke_Count = 0;
  int Crack_Count = 0;

  // The tool-3 pop-up: closed (scale 0) until tool 3 is tapped, above the close-up. It is open
  // (Is_Open) from the tap until it starts to close.
  PopCloseUp Popup;
  std::array<eng::Sprite*, Part_Count> Slots{};  // ghost slots
  std::array<eng::Sprite*, Part_Count> Parts{};  // on the pop-up's own panel

  eng::Sprite* Shower() const { return Tool(1); }
  eng::Sprite* Steamer() const { return Tool(2); }
  eng::Sprite* Opener() const { return Tool(3); }
  eng::Sprite* Rubber() const { return Tool(4); }

 private:
  void Build_Popup();

  void Opener_Tapped(eng::Point p);
  void Shower_Moved(eng::Point p);
  void Steamer_Moved(eng::Point p);
  void Rubber_Moved(eng::Point p);
  void Place_Part(int k, Stages next, eng::Point p);

  void All_Parts_Placed();
  void End();
};
