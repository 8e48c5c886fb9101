// Level 1, the bedroom: bin the litter, then five tools from the panel in turn. Tools 1 and 2
// rub their spots away; tools 3 to 5 work a spot with one touch.
#pragma once

#include "scenes/home/LitterPhase.h"
#include "scenes/home/PlayScene.h"
#include "scenes/home/ToolPanel.h"
#include "scenes/home/ToolWork.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_BedRoom_View;

class BedRoom_View : public PlayScene {
 public:
  static constexpr int Tool_Count = 5;

  static eng::Scene* createScene() { return Create_Scene_With<BedRoom_View>(); }
  static BedRoom_View* create() { return Create_Layer<BedRoom_View>(); }
  BedRoom_View();

  void Create_World(float);
  void Create_Tool_Panel(float);

  LitterPhase Litter;
  ToolPanel Tools;
  int Dust_Count[Tool_Count] = {};
  int Done_Counter[Tool_Count] = {};
  std::vector<eng::Sprite*> Dust[Tool_Count];

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Vec2 p, eng::Touch* touch) override;
  void Touch_Moved(eng::Vec2 p, eng::Touch* touch) override;

 private:
  void Litter_Done();
  void Take_Tool(int k, eng::Vec2 p);
  void Spot_Rubbed(int k, int i);
  void One_Touch_Done(int k, int i);
  void Tool_Finished(int k);
};
