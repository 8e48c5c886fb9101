// Garden sub-level 3, the slide by the lake, which is on fire: a bucket fetches water at the
// lake and puts the fire out, tool 2 rubs a crack away, the hammer mends the plank and the spray
// takes the dust off the ladder; last a tap mends the legs. Each tool, once dropped on its
// target, works by itself in a timed chain.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scenes/outdoor/GardenSubLevel.h"

class GardenSlide : public GardenSubLevel {
 public:
  enum Stages : int {
    Take_Bucket = 1,
    Take_Rubber = 2,
    Take_Hammer = 3,
    Take_Spray = 4,
    Tap_Legs = 5
  };
  enum Drag_Modes : int {
    Hold_Bucket = 1,
    Hold_Rubber = 2,
    Hold_Hammer = 3,
    Hold_Spray = 4,
    Idle = 100
  };

  using GardenSubLevel::GardenSubLevel;

  Panel_Data Panel() const override;
  void Build() override;
  void Began(eng::Point p) override;
  void Moved(eng::Point p) override;

  eng::Sprite* Lake = nullptr;
  eng::Sprite* Lake_Water = nullptr;
  eng::Sprite* Plank = nullptr;
  eng::Sprite* Crack = nullptr;  // the hammer's target too, once rubbed invisible
  eng::Sprite* Slide_Fire = nullptr;
  eng::Sprite* Legs = nullptr;
  eng::Sprite* Dust = nullptr;

  eng::Sprite* Bucket() const { return Tool(1); }
  eng::Sprite* Rubber() const { return Tool(2); }
  eng::Sprite* Hammer() const { return Tool(3); }
  eng::Sprite* Spray() const { return Tool(4); }

 private:
  void Legs_Tapped(eng::Point p);

  void Bucket_Moved(eng::Point p);
  void Rubber_Moved(eng::Point p);
  void Hammer_Moved(eng::Point p);
  void Spray_Moved(eng::Point p);

  // How the hammer and the spray work once dropped: they move in, play their frames with a
  // sound at each stroke, stop (then `stopped` runs) and leave; the burst shows on their target
  // and `next` moves the sub-level on.
  struct Work {
    Design_Point at;
    std::vector<std::string> frames;
    const char* sound = nullptr;
    int strokes = 0;
    float every = 0.0f;
  };
  std::vector<Step> Works_Alone(eng::Sprite* tool, const Work& work, const eng::Node* burst_on,
                                const std::function<void()>& stopped,
                                const std::function<void()>& next);
};
