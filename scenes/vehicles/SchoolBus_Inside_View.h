// Level 3, the second of its three scenes: inside the school bus, entered only from the bus
// outside. A tap on the bin on the tool panel brings a bin into the bus, and five pieces of
// litter go into it; then the towel from the panel wipes the dusty interior clean with the
// checkpoint eraser. When it is clean the towel leaves and the level goes on in the classroom.
#pragma once

#include <span>
#include <vector>

#include "scenes/home/PlayScene.h"
#include "scenes/vehicles/CheckpointEraser.h"
#include "scenes/vehicles/RoomLitter.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_SchoolBus_Inside_View;

class SchoolBus_Inside_View : public PlayScene, public Scene_Factories<SchoolBus_Inside_View> {
 public:
  // Stages: the litter, then the towel (from the fifth drop on).
  enum Stages : int { Bin_The_Litter = 1, Wipe_The_Bus = 2 };
  // Drag modes: nothing reacts but the bin icon; litter; the towel erasing; nothing.
  enum Drag_Modes : int { Before_The_Bin = 0, Litter_Mode = 1, Towel_Mode = 2, No_Tool = 100 };
  // Where the towel's 100 checkpoints stand, in scan order: around the edges of the interior,
  // then over its middle.
  static std::span<const Design_Point> Checkpoints();

  SchoolBus_Inside_View();

  void Create_Tool_Panel(float);
  void Create_World(float);
  // The interior as it is now (background and dust) into the eraser texture; the dust hides.
  void setMask();

  // The tool panel: comes in at 1 s, leaves at the bin icon's tap and the towel's take, and
  // comes back after the last drop. Its icons answer at their places with the panel in.
  eng::ColourPane* Tool_Panel = nullptr;
  eng::Sprite* Bin_Icon = nullptr;  // used once: its opacity drops from 255 to 250
  eng::Sprite* Towel_Icon = nullptr;

  eng::Sprite* Dust = nullptr;
  // The litter and its bin, which stays hidden until the bin icon's tap.
  RoomLitter Litter;
  // The towel in the finger is the erase probe.
  eng::Sprite* Towel = nullptr;
  CheckpointEraser Eraser;

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  void Slide_Panel(float delay, eng::Point to);
  void Tap_Bin_Icon();
  void Take_Towel(eng::Point p);
  void All_Binned();
  void Towel_Done();
};
