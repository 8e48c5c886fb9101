// Garden sub-level 6, the seesaw: the hammer knocks it whole, tool 2 rubs its crack away and the
// spray sprays it from right to left; the spray's chain ends the level. Each tool counts where
// its box meets the hand bobbing over its target.
#pragma once

#include "scenes/outdoor/GardenSubLevel.h"

class GardenSeesaw : public GardenSubLevel {
 public:
  enum Stages : int { Take_Hammer = 1, Take_Rubber = 2, Take_Spray = 3 };
  enum Drag_Modes : int { Hold_Hammer = 1, Hold_Rubber = 2, Hold_Spray = 3, Idle = 100 };

  using GardenSubLevel::GardenSubLevel;

  Panel_Data Panel() const override;
  void Build() override;
  void Began(eng::Point p) override;
  void Moved(eng::Point p) override;

  eng::Sprite* Seesaw = nullptr;
  eng::Sprite* Crack = nullptr;

  eng::Sprite* Hammer() const { return Tool(1); }
  eng::Sprite* Rubber() const { return Tool(2); }
  eng::Sprite* Spray() const { return Tool(3); }

 private:
  void Hammer_Moved(eng::Point p);
  void Rubber_Moved(eng::Point p);
  void Spray_Moved(eng::Point p);
};
