// Garden sub-level 4, the swing: four tools, each dropped on the hand where it points, mend
// the swing in turn (a hammer, a new chain that runs down the swing, needle and thread, and a
// last touch); after each the swing shows its next picture.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scenes/outdoor/GardenSubLevel.h"

class GardenSwing : public GardenSubLevel {
 public:
  // Tool k is taken at stage k and held in drag mode k.
  enum Stages : int { Take_Hammer = 1, Take_Chain = 2, Take_Needle = 3, Take_Finisher = 4 };
  enum Drag_Modes : int {
    Hold_Hammer = 1,
    Hold_Chain = 2,
    Hold_Needle = 3,
    Hold_Finisher = 4,
    Idle = 100,
  };

  using GardenSubLevel::GardenSubLevel;

  Panel_Data Panel() const override;
  void Build() override;
  void Began(eng::Point p) override;
  void Moved(eng::Point p) override;

  eng::Sprite* Swing_Picture = nullptr;
  eng::Sprite* Ring_Chain = nullptr;
  eng::Sprite* Needle_Thread = nullptr;

 private:
  // Tool k is dropped on the hand, wherever it bobs.
  bool Dropped(int k, eng::Point p);

  std::vector<Step> Hammer_Chain();
  std::vector<Step> Chain_Chain();
  std::vector<Step> Needle_Chain();
  std::vector<Step> Finish_Chain();
  // How the hammer and the needle work once dropped: they move in and play their frames (the
  // hammer knocks five times), stop and leave; the swing shows its next picture, the burst shows
  // beside the chain and `next` moves the sub-level on.
  std::vector<Step> Works_Alone(eng::Sprite* tool, Design_Point at, std::vector<std::string> frames,
                                const char* sound, const char* swing,
                                const std::function<void()>& next);
};
