// Level 9, the kitchen. Three areas are cleaned in a fixed order, each in its own close-up that
// slides in when the area is tapped: the fridge (bin the spoiled food, wipe it with the towel,
// shelve the fresh food), the table (plates onto the tray, wipe it) and the sink (wash every
// plate in the basin and rack it). The towel is the only tool.
#pragma once

#include <vector>

#include "scenes/home/CurtainWipe.h"
#include "scenes/home/DropTargets.h"
#include "scenes/home/LitterPhase.h"
#include "scenes/home/PlayScene.h"
#include "scenes/home/SlideCloseUp.h"
#include "scenes/home/ToolPanel.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_Kitchen_View;

class Kitchen_View : public PlayScene, public Scene_Factories<Kitchen_View> {
 public:
  Kitchen_View();

  void Create_World(float);
  void Create_Refrigrator(float);
  void Create_Table(float);
  void Create_Platform(float);
  void Create_Tool_Panel(float);

  int Plate_Count = 0;
  int Fresh_Count = 0;
  int Spoiled_Count = 0;
  int Placed = 0;
  int Trayed = 0;
  int Racked = 0;

  // The room.
  eng::Sprite* Sink_Counter = nullptr;
  eng::Sprite* Fridge_Box = nullptr;
  eng::Sprite* Sink_Box = nullptr;
  eng::Sprite* Table_Box = nullptr;
  std::vector<eng::Sprite*> Room_Plates;
  eng::Sprite* Room_Pot = nullptr;
  eng::Sprite* Room_Basket = nullptr;
  CurtainWipe Curtain;

  // The fridge: spoiled food into the bin, the dust, fresh food onto its shelf slots.
  SlideCloseUp Fridge;
  LitterPhase Litter;
  eng::Sprite* Fridge_Dust = nullptr;
  std::vector<eng::Sprite*> Fridge_Slots;
  std::vector<eng::Sprite*> Fresh;
  DropRow Fresh_Row;

  // The table: plates onto the tray's slots, the dust, then a pot and a fruit basket.
  SlideCloseUp Table;
  eng::Sprite* Table_Dust = nullptr;
  eng::Sprite* Table_Pot = nullptr;
  eng::Sprite* Table_Basket = nullptr;
  std::vector<eng::Sprite*> Table_Plates;
  eng::Sprite* Tray = nullptr;
  std::vector<eng::Sprite*> Tray_Slots;
  DropRow Tray_Row;

  // The sink: each plate into the basin (onto the hint hand), washed, then onto its rack slot.
  SlideCloseUp Sink;
  std::vector<eng::Sprite*> Sink_Plates;
  std::vector<eng::Sprite*> Rack_Slots;
  HintDrop Basin;
  eng::Sprite* Tap_Water = nullptr;

  ToolPanel Tools;
  eng::Sprite* Towel() const { return Tools.Item(1); }

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  bool Open_Area(SlideCloseUp& area, eng::Sprite* box, eng::Point p, int stage, float delay);
  void Pick_In_Open_Area(eng::Point p);
  void Take_Towel(eng::Point p, eng::Sprite* dust, int mode);
  void Towel_Rub(eng::Sprite* dust, void (Kitchen_View::*wiped)());

  void Sink_Plate_Moved(eng::Point p);

  // The timed chains that end each step. A wipe's chain starts with the burst on the dust and
  // the towel leaving.
  std::vector<Step> Wiped(eng::Sprite* dust);
  void Litter_Done();
  void Fridge_Wiped();
  void Fridge_Done();
  void Plates_On_Tray();
  void Table_Wiped();
  void Wash(int k);
  void Rack(int k);
};
