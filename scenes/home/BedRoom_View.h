// Level 1, the bedroom: the reference five-tool room.
#pragma once

#include "scenes/home/FiveToolScene.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_BedRoom_View;

class BedRoom_View : public FiveToolScene, public Scene_Factories<BedRoom_View> {
 public:
  BedRoom_View();

  // The bedroom's tool panel, tools and frames; the living room and the gym take them over as
  // they are.
  static void Give_Tools(FiveToolScene::Data& d);

 private:
  static ToolPanel::Data Panel_Data();
  static OneTouch One_Touch_Data(int k);  // k = 3, 4, 5
};
