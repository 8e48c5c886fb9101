// Garden sub-level 1, the horse house: the shower puts out two fires, the steamer clears the
// smoke that rises where they burned, the hammer mends three cracks; then a tap takes the
// broken pipe away and a tap on the broken horse brings a sound one.
#pragma once

#include <array>

#include "scenes/outdoor/GardenSubLevel.h"

class GardenHorseHouse : public GardenSubLevel {
 public:
  enum Stages : int {
    Take_Shower = 1,
    Take_Steamer = 2,
    Take_Hammer = 3,
    Tap_Pipe = 4,
    Tap_Horse = 5,
    Mended = 100,
  };
  enum Drag_Modes : int { Hold_Shower = 1, Hold_Steamer = 2, Hold_Hammer = 3, Idle = 100 };

  using GardenSubLevel::GardenSubLevel;

  Panel_Data Panel() const override;
  void Build() override;
  void Began(eng::Point p) override;
  void Moved(eng::Point p) override;

  eng::Sprite* House = nullptr;  // the bursts of the shower and the steamer show here
  eng::Sprite* Broken_Pipe = nullptr;
  eng::Sprite* Broken_Horse = nullptr;
  eng::Sprite* Real_Horse = nullptr;
  std::array<eng::Sprite*, 3> Cracks{};
  std::array<eng::Sprite*, 2> Smoke{};  // smoke k rises where fire k burned
  std::array<eng::Sprite*, 2> Fires{};
  int Fire_Count = 0;
  int Smoke_Count = 0;
  int Crack_Count = 0;

  eng::Sprite* Shower() const { return Tool(1); }
  eng::Sprite* Steamer() const { return Tool(2); }
  eng::Sprite* Hammer() const { return Tool(3); }

 private:
  void Pipe_Tapped(eng::Point p);
  void Horse_Tapped(eng::Point p);
  void Shower_Moved(eng::Point p);
  void Steamer_Moved(eng::Point p);
  void Hammer_Moved(eng::Point p);
  // One hammer chain is over (1 s after its contact).
  void Hammered();
  void End();
};
