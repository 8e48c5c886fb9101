// Level 14, the gym: a five-tool room on the bedroom's panel and tools, with its own litter and
// spots and the living room's slower hints. Each panel tool is taken once, and only once the
// panel has been called.
#pragma once

#include "scenes/home/FiveToolScene.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_Gym_View;

class Gym_View : public FiveToolScene, public Scene_Factories<Gym_View> {
 public:
  Gym_View();
};
