// The level-2 menu, where fish care begins: three picture entries (the aquarium, the fish menu,
// the aquarium in bowl mode) and a back button that leaves the level. It is built on the play
// scene's skeleton for its back key, squeeze and leaving, but has no panel, finger, hint hand,
// stage or burst.
#pragma once

#include <vector>

#include "scenes/home/PlayScene.h"

class Fish_Care_LevelScreen_View : public PlayScene {
 public:
  static constexpr int Entry_Count = 3;

  static eng::Scene* createScene() { return shell::Scene_Of<Fish_Care_LevelScreen_View>(); }
  Fish_Care_LevelScreen_View();

  std::vector<eng::Sprite*> Entries;  // in entry order 1..3
  eng::Sprite* Back_Button = nullptr;

 protected:
  void Build() override;
  // The first hit wins: the back button, then the entries in order. Once the player has chosen
  // anything the menu takes no further touch.
  void Touch_Began(eng::Point p, eng::Finger* touch) override;

 private:
  void Open_Entry(int entry);
};
