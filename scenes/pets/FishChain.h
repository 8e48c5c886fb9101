// Level 2, fish care, is a chain of four scenes that replace one another directly: the level-2
// menu, the aquarium, the fish menu and the treatment. Every change between them is a clockwise
// radial sweep of 1 s; the ways out of the level go through the leaving overlay.
//
// The level's progress lives in three globals for the run of the process (app/Globals.h):
// `Fish_No_In_Treatment`, `Fish_No_Treatment_Complete` and `IS_Fish_Aquariam_Compete`.
#pragma once

#include "app/Globals.h"
#include "scenes/home/PlayScene.h"

namespace fish {

inline constexpr int Fish_Count = 6;

// Hands level 2 over to its next scene, once, unless the player is on the way out.
inline bool Chain_To(PlayScene& from, eng::Scene* (*next)()) {
  return from.Chain_To(next, eng::Transition::clockSweep(1.0f));
}

// The two menus: the treatment room's background, no panel, finger or hint hand.
inline PlayScene::Look Menu_Look() {
  return {
      .background = "Tidora_FishCare_Fish_Treatment_Bg.jpg", .finger = false, .hint_hand = false};
}

// Whether fish k (1 to 6) has been treated in this run.
inline bool Treated(int fish) {
  return fish >= 1 && fish <= Fish_Count && Fish_No_Treatment_Complete[fish];
}

}  // namespace fish
