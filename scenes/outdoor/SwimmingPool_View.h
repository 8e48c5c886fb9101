// Level 13, the swimming pool: bin the litter, scrub the dirt off the pool with the brush, then
// fish the things out of the water with the net and land each one on the pile at the pool's
// edge. The sixth thing on the pile ends the level.
#pragma once

#include <vector>

#include "scenes/home/LitterPhase.h"
#include "scenes/home/PlayScene.h"
#include "scenes/home/ToolPanel.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_SwimmingPool_View;

class SwimmingPool_View : public PlayScene, public Scene_Factories<SwimmingPool_View> {
 public:
  SwimmingPool_View();

  // Stages: which panel tool a touch may take next.
  enum Stage_Id : int { Take_Brush = 1, Take_Net = 2, Take_Nothing = 100 };
  // Drag modes: what follows the finger.
  enum Drag_Id : int { Brush = 1, Net = 2, Held = 100 };

  void Create_World(float);
  void Create_Tool_Panel(float);

  LitterPhase Litter;
  ToolPanel Tools;
  std::vector<eng::Sprite*> Dirt;
  std::vector<eng::Sprite*> Pool_Items;
  std::vector<eng::Sprite*> Pile_Copies;  // copy i belongs to pool item i
  // The net's catching box: a hidden second finger sprite beside the net.
  eng::Sprite* Net_Probe = nullptr;
  int Dirt_Count = 0;
  int Dirt_Done = 0;
  int Pool_Item_Count = 0;
  int Catch_Counter = 0;

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  void Litter_Done();
  void Take_Tool(int k, int mode, eng::Point p, const eng::Node* first_target);
  void Scrub(eng::Point p);
  void Spot_Clean();
  void Net_Moved(eng::Point p);
  void Catch(int i);
  void Catch_Ended();
};
