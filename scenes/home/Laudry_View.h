// Level 4, the laundry: eleven steps over three views of one scene. In the room the cupboard is
// opened and its clothes carried into the tub; a curtain wipe brings the washing machine, where
// the clothes go into the drum, the door is closed, powder and liquid are poured, the machine
// washes, and the clean clothes come back to the tub; a second wipe brings the drying line,
// where they are hung. The tub and its clothes stay on screen in every view.
#pragma once

#include <vector>

#include "scenes/home/CurtainWipe.h"
#include "scenes/home/DropTargets.h"
#include "scenes/home/PlayScene.h"
#include "scenes/home/SlideCloseUp.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_Laudry_View;

class Laudry_View : public PlayScene, public Scene_Factories<Laudry_View> {
 public:
  static constexpr int Cloth_Count = 5;

  // Stages: which tap or pick-up comes next.
  enum Stages : int {
    Tap_Cupboard = 1,
    Fill_Tub = 2,
    Fill_Drum = 3,
    Shut_Full_Door = 4,
    Add_Powder = 5,
    Add_Liquid = 6,
    Press_Start = 7,
    Open_Clean_Door = 8,
    Empty_Drum = 9,
    Shut_Empty_Door = 10,
    Hang_Clothes = 11,
  };
  // Drag modes: what the finger holds.
  enum Drag_Modes : int {
    Hold_Cupboard_Cloth = 2,
    Hold_Dirty_Cloth = 3,
    Hold_Powder = 5,
    Hold_Liquid = 6,
    Hold_Clean_Cloth = 9,
    Hold_Line_Cloth = 11,
    Hold_Nothing = 100,
  };
  // The door's state tag: open over the dirty clothes, shut over them for the wash, open again
  // over the clean ones, shut over the empty drum.
  enum Door_Tags : int {
    Door_Open = 1,
    Door_Shut_Full = 2,
    Door_Open_Clean = 3,
    Door_Shut_Empty = 4
  };

  Laudry_View();

  void Create_Washing(float);
  void Create_ClothDrying(float);
  void Create_World(float);

  // Done counters: clothes into the tub (the cupboard row, and again the drum row back, after a
  // reset), into the drum, onto the line.
  int Tub_Count = 0;
  int Drum_Count = 0;
  int Line_Count = 0;

  // The room.
  eng::Sprite* Cupboard = nullptr;
  std::vector<eng::Sprite*> Cupboard_Cloth;
  eng::Sprite* Tub_Back = nullptr;
  eng::Sprite* Tub_Front = nullptr;
  std::vector<eng::Sprite*> Tub_Cloth;
  // The washing machine.
  SlideCloseUp Washing;
  eng::Sprite* Door_Back = nullptr;
  std::vector<eng::Sprite*> Drum_Cloth;
  eng::Sprite* Door = nullptr;
  eng::Sprite* Button = nullptr;
  eng::Sprite* Text_Panel = nullptr;
  eng::Sprite* Powder = nullptr;
  eng::Sprite* Liquid = nullptr;
  // The drying line.
  SlideCloseUp Drying;
  std::vector<eng::Sprite*> Line_Cloth;
  std::vector<eng::Sprite*> Peg;

  CurtainWipe Curtain;
  // The rows: cupboard to tub, tub to drum, drum back to tub, tub to line; powder and liquid.
  DropRow To_Tub;
  DropRow To_Drum;
  DropRow Back_To_Tub;
  DropRow To_Line;
  HintDrop Pour_Powder;
  HintDrop Pour_Liquid;

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  // A tap on a sprite in the given state: the point in its box and its tag.
  static bool Tapped(const eng::Sprite* s, int tag, eng::Point p);
  void Set_Rows();

  void Open_Cupboard();
  void Close_Door(int next_tag);
  void Open_Door();
  void Start_Machine();
  // The powder box or the liquid bottle pours into the machine and leaves.
  struct Pour_Step {
    Design_Point to;                // over the machine
    const char* frames = nullptr;   // "%d", 1 to 16
    const char* picture = nullptr;  // put back after the frames
    float picture_after = 0.0f;     // from the frames' start
    Design_Point burst_at;
    int next_stage = 0;
    eng::Sprite* next_hint = nullptr;
  };
  void Pour(eng::Sprite* item, const Pour_Step& step);

  // The timed chains that end the steps: the curtain wipe to the washing machine, the hint on
  // the door once a row is in or out of the drum, the washing itself, and the wipe to the line.
  void To_Washing();
  void Offer_Door(int next_stage);
  void Run_Wash();
  void To_Drying();
};
