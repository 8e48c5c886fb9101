// Level 10, the basketball court. Four tasks, one after the other: ten pieces of litter into the
// bin, the court floor erased with the floor cleaner, four basketballs and four footballs onto
// their racks, and the stand mended and scrubbed in a close-up that pops up over the court.
//
// The scene has no tool panel: each tool comes on screen by itself when its task begins. Which
// task the touches work on is one value (`Task`); between two tasks it is None and touches do
// nothing. The floor and the stand's wood are erased with the checkpoint eraser; the stand's
// wood is erased in a texture of the close-up's own, between the wood and the tool, so the
// scrubbing shows above the close-up's backdrop.
#pragma once

#include <vector>

#include "scenes/home/LitterPhase.h"
#include "scenes/home/PlayScene.h"
#include "scenes/vehicles/CheckpointEraser.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_BasketBall_View;

class BasketBall_View : public PlayScene, public Scene_Factories<BasketBall_View> {
 public:
  BasketBall_View();
  void onLeave() override;

  void Create_World(float);
  void Create_Tool(float);
  // Fills the eraser texture of the task that starts, which begins erasing: the floor's with the
  // background and the court dust, the wood's with the dirty wood; the dirt drawn is hidden.
  void setMask();

  enum class Task {
    None,       // between two tasks
    Litter,     // litter into the bin
    Floor,      // the floor cleaner erases the court dust
    Balls,      // balls onto their racks
    Stand,      // the stand, its slats, the net and the stand tool answer taps
    Scrubbing,  // the stand tool erases the dirty wood
  };
  Task Current = Task::None;

  // One rack and its four balls; ball k goes into copy k.
  struct Rack {
    eng::Sprite* Back = nullptr;
    eng::Sprite* Front = nullptr;
    eng::Sprite* Target = nullptr;  // hidden; a ball whose box meets it is placed
    std::vector<eng::Sprite*> Balls;
    std::vector<eng::Sprite*> Copies;  // scale 0 until their ball is placed
    float Copy_Scale = 0.6f;           // the copy's final scale, times m
  };

  LitterPhase Litter;

  // The floor: its eraser's texture lies under everything on the court at z 3.
  CheckpointEraser Floor_Eraser;
  eng::Sprite* Court_Dust = nullptr;
  eng::Sprite* Floor_Cleaner = nullptr;  // tag 1 until taken, then 2
  eng::Sprite* Mop_Hit_Box = nullptr;    // the floor's erase probe

  // The balls.
  int Balls_Per_Kind = 4;
  int Balls_Done = 0;
  eng::ColourPane* Ball_Layer = nullptr;
  Rack Basketballs;
  Rack Footballs;
  // The ball in the finger (tag 2) and its rack; none until a pick.
  Rack* Held_Rack = nullptr;
  int Held = -1;

  // The stand. Its wood has an eraser of its own whose texture lies in the close-up, over the
  // wood and under the slats, the net and the tool.
  CheckpointEraser Wood_Eraser;
  eng::Sprite* Stand = nullptr;  // on the court; tag 2 once tapped
  eng::ColourPane* Stand_CloseUp = nullptr;
  eng::Sprite* Stand_Backdrop = nullptr;
  eng::Sprite* Clean_Wood = nullptr;
  eng::Sprite* Dirty_Wood = nullptr;
  std::vector<eng::Sprite*> Slats;
  eng::Sprite* Net = nullptr;
  eng::Sprite* Stand_Tool = nullptr;
  eng::Sprite* Stand_Probe = nullptr;  // the wood's erase probe

  // Where the erase probe goes for a touch at p (scene layer space).
  static eng::Point Mop_At(eng::Point p);
  static eng::Point Stand_Probe_At(eng::Point p);

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;
  void Touch_Ended(eng::Point p, eng::Finger* touch) override;

 private:
  // What the touches do while a task runs; a missing handler does nothing.
  struct Task_Row {
    Task task;
    void (BasketBall_View::*began)(eng::Point p);
    void (BasketBall_View::*moved)(eng::Point p, eng::Finger* touch);
  };
  static const Task_Row kTaskRows[];

  // The court's hint motions: the court bob below a target, and the stand bob from its left.
  void Court_Bob(const eng::Node* target);
  void Stand_Bob(const eng::Node* target);

  // Litter.
  void Litter_Began(eng::Point p);
  void Litter_Moved(eng::Point p, eng::Finger* touch);
  void Litter_Done();

  // The floor.
  void Floor_Began(eng::Point p);
  void Floor_Moved(eng::Point p, eng::Finger* touch);
  void Floor_Clean();
  void Floor_Handover();

  // The balls.
  void Build_Ball_Layer();
  void Ball_Task_Start();
  void Ball_Hint();
  void Ball_Began(eng::Point p);
  void Ball_Moved(eng::Point p, eng::Finger* touch);
  void Place_Ball(Rack& rack, int k);
  void Ball_Placed(Rack& rack, eng::Sprite* copy);
  void Balls_All_Placed();
  Rack& Other(const Rack& rack) { return &rack == &Basketballs ? Footballs : Basketballs; }

  // The stand.
  void Build_Stand();
  void Stand_Task_Start();
  void Stand_Began(eng::Point p);
  void Open_Stand();
  void Take_Stand_Tool();
  void Scrub_Moved(eng::Point p, eng::Finger* touch);
  void Wood_Clean();
  void Stand_Done();
  void Closing();
};
