// Garden sub-level 4, the swing: four tools, each dropped on the hand where it points, mend
// the swing in turn (a hammer, a new chain that runs down the swing, needle and thread, and a
// last touch); after each the swing shows its next picture.
#pragma once

#include "scenes/outdoor/GardenSubLevel.h"

class GardenSwing : public GardenSubLevel {
 public:
  enum class Stage { Hammer = 1, Chain = 2, Needle = 3, Finish = 4 };
  enum class Drag { Hammer = 1, Chain = 2, Needle = 3, Finish = 4, None = 100 };
  static constexpr int Tool_Total = 4;

  using GardenSubLevel::GardenSubLevel;

  Panel_Data Panel() const override;
  void Build() override;
  void Began(eng::Point p) override;
  void Moved(eng::Point p) override;

  eng::Sprite* Swing_Picture = nullptr;
  eng::Sprite* Ring_Chain = nullptr;
  eng::Sprite* Needle_Thread = nullptr;

 private:
  void Take(eng::Point p);
  void Dropped(eng::Point p);
  // Where the hand points while tool k is held (window units).
  eng::Point Target(int k) const;

  std::vector<Step> Hammer_Chain();
  std::vector<Step> Chain_Chain();
  std::vector<Step> Needle_Chain();
  std::vector<Step> Finish_Chain();
};
