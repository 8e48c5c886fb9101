// Level 7, the living room: a five-tool room on the bedroom's panel and tools, with its own
// litter, spots, slower hint motions and a later level end.
#pragma once

#include "scenes/home/FiveToolScene.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_LivingRoom_View;

class LivingRoom_View : public FiveToolScene, public Scene_Factories<LivingRoom_View> {
 public:
  LivingRoom_View();
};
