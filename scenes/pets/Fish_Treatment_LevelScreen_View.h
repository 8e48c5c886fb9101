// The fish menu of level 2: one button per fish, shown as a shadow once the fish has been
// treated in this run (a treated fish's button no longer reacts), and a back button to the
// level-2 menu. Built on the play scene's skeleton like the level-2 menu.
#pragma once

#include <vector>

#include "scenes/home/PlayScene.h"

class Fish_Treatment_LevelScreen_View : public PlayScene {
 public:
  static eng::Scene* createScene() { return shell::Scene_Of<Fish_Treatment_LevelScreen_View>(); }
  Fish_Treatment_LevelScreen_View();

  std::vector<eng::Sprite*> Fish_Buttons;  // fish 1..6
  eng::Sprite* Back_Button = nullptr;

 protected:
  void Build() override;
  // The first hit wins: a fish not yet treated, in fish order, then the back button.
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
};
