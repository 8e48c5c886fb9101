// Level 12, the ice-cream truck. Three tasks in a fixed order: rub the dirt off the truck with
// the rub tool, fix seven loose items with the hammer (one touch each, in any order), and tap the
// menu board, which shows its finished picture; the level end follows.
//
// The two tools stand at the right-hand edge on the scene layer itself, with no panel; a taken
// tool follows the finger and its own box is the hit box. Two hands show the way: hand 1 (the
// base's hint hand) points at targets, hand 2 at what is to be taken or tapped next.
#pragma once

#include <vector>

#include "scenes/home/PlayScene.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_IceCreamTruck_View;

class IceCreamTruck_View : public PlayScene, public Scene_Factories<IceCreamTruck_View> {
 public:
  // Stages: what the touch-began handler accepts next.
  enum Stages : int { Take_Rub_Tool = 1, Take_Hammer = 2, Tap_Menu_Board = 3 };
  // Drag modes: the tool in the finger.
  enum Drag_Modes : int { Empty_Hand = 0, Rubbing_Dirt = 1, Hammering = 2, Busy = 100 };

  IceCreamTruck_View();

  // Hint hand 2 and the two tools; hand 2 starts on the rub tool.
  void Create_Tool_Panel(float);

  int Item_Count = 0;
  int Done_Counter = 0;

  eng::Sprite* Truck = nullptr;
  std::vector<eng::Sprite*> Loose_Items;  // tag 1 until its fix fades it, then 2
  eng::Sprite* Dirt = nullptr;
  eng::Sprite* Menu_Board = nullptr;  // tag 1 until tapped
  eng::Sprite* Hint_Hand_2 = nullptr;
  eng::Sprite* Rub_Tool = nullptr;  // tag 1 on its place, 2 once taken
  eng::Sprite* Hammer = nullptr;

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  void Take_Rub(eng::Point p);
  void Take_Hammer_Tool(eng::Point p);
  void Tap_Board(eng::Point p);
  // Takes a ready tool under the point: it shows `picture` at the point, hand 2 goes and hand 1
  // points at `target`.
  void Take(eng::Sprite* tool, eng::Point p, const char* picture, const eng::Node* target,
            int drag_mode);

  void Rub_Moved(eng::Point p);
  void Hammer_Moved(eng::Point p);
  void Dirt_Clean();
  void Fix_Item(int i);
  void Item_Fixed();
  // A finished tool moves off to the right.
  void Leave(eng::Sprite& tool);
  static void Hide_Hand(eng::Sprite* hand);
};
