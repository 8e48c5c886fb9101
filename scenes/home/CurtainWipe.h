// The curtain wipe: a full-screen picture slides over the screen, stays while the scene swaps
// what lies behind it, and slides away. It sits at z 5000 in the scene layer, so the hint hand
// and the in-play panel stay above it and close-up layers (and a finger sprite added before
// it) stay below. It is never removed: each wipe starts from where the last one left it.
#pragma once

#include "eng/engine.h"
#include "shell/Shell_Common.h"

class PlayScene;

class CurtainWipe {
 public:
  static constexpr float Move_Time = 0.5f;  // in, and out again
  static constexpr float Stay_Time = 1.0f;  // covering the screen
  static constexpr float Total_Time = 2 * Move_Time + Stay_Time;
  // Design points: parked above the screen, covering it, gone below it.
  static constexpr Design_Point Above{512, 1500};
  static constexpr Design_Point Centre{512, 384};
  static constexpr Design_Point Below{512, -1500};

  // Adds the curtain picture ("Tidora_MainScreen_Bg.jpg", tag 1) to the scene layer at z 5000,
  // parked above the screen. Call it after the scene's other builders.
  void Build(PlayScene& scene);

  // One sequence on the picture: to the centre in 0.5 s, 1 s still, to `exit` (design) in 0.5 s.
  // The screen is fully covered from 0.5 s to 1.5 s after the start.
  void Run(Design_Point exit);
  // The two moves on their own, for scenes that time them from a chain of their own.
  void Cover();
  void Uncover(Design_Point exit);

  eng::Sprite* Picture() const { return picture_; }

 private:
  PlayScene* scene_ = nullptr;
  eng::Sprite* picture_ = nullptr;
};
