// Garden sub-level 6, the seesaw: the hammer knocks it whole, tool 2 rubs its crack away and the
// spray sprays it from right to left; the spray's chain ends the level. Each tool counts where
// its box meets the hand bobbing over its target.
#pragma once

#include "scenes/outdoor/GardenSubLevel.h"

class GardenSeesaw : public GardenSubLevel {
 public:
  enum class Stage { Hammer = 1, Rubber = 2, Spray = 3 };
  enum class Drag { Hammer = 1, Rubber = 2, Spray = 3, None = 100 };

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
  void Take(eng::Point p);
  void Hammer_Moved(eng::Point p);
  void Rubber_Moved(eng::Point p);
  void Spray_Moved(eng::Point p);
  // Where the hand points while tool k is held (window units).
  eng::Point Target(int k) const;
};
