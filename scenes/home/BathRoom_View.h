// Level 11, the bathroom: mop the puddle with the water cleaner from the panel, then clean the
// sink, the toilet and the tub in that order. A tap on a fixture's room picture slides its
// close-up up over the room; each close-up has three tools used one after the other, and when its
// last spot is clean the room picture turns clean and the close-up slides away.
//
// Every step is done once: a spot that is clean is never rubbed again, a one-touch tool acts on
// its target once, a tool whose work is done cannot be taken again and each close-up is built
// once. Without that a retake would replay the step's timed chain, roll the stage back and stack
// a second close-up (or a second level end) over the first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scenes/home/PlayScene.h"
#include "scenes/home/SlideCloseUp.h"
#include "scenes/home/ToolPanel.h"
#include "scenes/home/ToolWork.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_BathRoom_View;

class BathRoom_View : public PlayScene, public Scene_Factories<BathRoom_View> {
 public:
  // Stages: which tap or take comes next.
  enum Stages : int {
    Mop_Floor = 1,
    Tap_Sink = 2,
    Sink_Tool_1_Done = 3,  // the sink's tools are buttons: the stage only records the step
    Sink_Tool_2_Done = 4,
    Tap_Toilet = 5,
    Take_Toilet_Tool_1 = 6,
    Take_Toilet_Tool_2 = 7,
    Take_Toilet_Tool_3 = 8,
    Tap_Tub = 9,
    Take_Tub_Tool_1 = 11,
    Take_Tub_Tool_2 = 12,
    Take_Tub_Tool_3 = 13,
    All_Clean = 14,
    Busy = 100,
  };
  // Drag modes: what the finger holds.
  enum Drag_Modes : int {
    Hold_Cleaner = 1,
    Hold_Sink_Tool_1 = 2,
    Hold_Sink_Tool_2 = 3,
    Hold_Sink_Tool_3 = 4,
    Hold_Toilet_Tool_1 = 6,
    Hold_Toilet_Tool_2 = 7,
    Hold_Toilet_Tool_3 = 8,
    Hold_Tub_Tool_1 = 11,
    Hold_Tub_Tool_2 = 12,
    Hold_Tub_Tool_3 = 13,
    Hold_Nothing = 100,
  };

  BathRoom_View();

  void Create_World(float);
  void Create_Tool_Panel(float);
  void Sink_Create(float);
  void Toilet_Create(float);
  void BathTub_Create(float);
  // The three sink tool buttons; the sender's tag (1 to 3) names the tool.
  void Btn_Sink_Tool_Clicked(eng::Node* sender);

  // One fixture close up: built at the tap on its room picture, slid in from below, and left far
  // below once its task is over.
  struct CloseUp {
    SlideCloseUp Sheet;
    eng::Sprite* Backdrop = nullptr;
    eng::Sprite* Picture = nullptr;
    std::vector<eng::Sprite*> Spots;  // tag 1 ready, 100 clean
    eng::Sprite* Side_Panel = nullptr;
    // Tool k at index k - 1: a sprite tapped directly, or (the sink) the menu of its button.
    std::vector<eng::Node*> Tools;
    eng::Sprite* Held = nullptr;  // the tool in use
    eng::Sprite* Drop = nullptr;  // the spray's or the shower's drop
    bool Step_Done[3] = {};       // tool k has done its work
    bool Built() const { return Sheet.Pane() != nullptr; }
  };

  // Room.
  eng::Sprite* Puddle = nullptr;
  eng::Sprite* Sink_Picture = nullptr;
  eng::Sprite* Toilet_Picture = nullptr;
  eng::Sprite* Tub_Picture = nullptr;
  ToolPanel Tools;
  eng::Sprite* Water_Cleaner = nullptr;  // tag 1 on the panel, 2 once taken

  CloseUp Sink;
  CloseUp Toilet;
  CloseUp Tub;
  std::vector<eng::TapItem*> Sink_Buttons;

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  // What a close-up is built from.
  struct CloseUp_Data {
    const char* picture = nullptr;
    Design_Point picture_at;
    const char* spot_pattern = nullptr;  // "%d" from 1
    std::vector<Design_Point> spots;
    const char* tool_pattern = nullptr;  // "%d" from 1
    bool buttons = false;                // the tools are buttons (the sink), else sprites
    const char* held = nullptr;          // the held-tool sprite's picture until a tool is taken
    Design_Point held_at;                // far off to the right
    const char* drop = nullptr;
    Design_Point drop_at;
    float backdrop_shift = 0.0f;  // window units right of the window centre
  };

  // Floor.
  void Take_Water_Cleaner(eng::Point p);
  void Mop(eng::Point p);
  void Floor_Done();
  // A tap on a fixture's room picture builds and opens its close-up.
  void Open_Fixture(const eng::Sprite* picture, void (BathRoom_View::*create)(float), eng::Point p);

  // What the three close-ups share.
  bool Build_CloseUp(CloseUp& c, const CloseUp_Data& d);
  void Take_Held_Tool(CloseUp& c, const std::string& picture);
  void Fly_Out(eng::Sprite* held);
  void Spray_Exit(eng::Sprite* held);
  void Drop_Cycle(eng::Sprite* drop);
  void Leave(CloseUp& c);
  // A rubbed spot is clean: the burst on it, the hint away, nothing in the finger.
  void Spot_Clean(const eng::Sprite* spot);
  // The hint hand away, turned to point from the right as every bob after the floor does.
  void Hint_Off();
  void Bob(const eng::Node* target, float s, float a, float b);
  void Bob_Later(float delay, const eng::Node* target, float s, float a, float b);

  // Sink.
  void Sink_Rub_1(eng::Point local);
  void Sink_Spray(eng::Point local);
  void Sink_Rub_3(eng::Point local);
  void Enable_Sink_Button(int k);

  // Toilet and tub.
  void Take_Fixture_Tool(CloseUp& c, int k, int drag, eng::Point p);
  void Toilet_Pour(eng::Point local);
  void Toilet_Spray(eng::Point local);
  void Toilet_Rub(eng::Point local);
  void Tub_Rub_1(eng::Point local);
  void Tub_Shower(eng::Point local);
  void Tub_Rub_3(eng::Point local);

  // The spray bottle (or the shower) met its target: it tilts in at `to`, the drop falls, and
  // 3 s later it leaves with the burst on spot 2; `then` follows.
  void Spray_Start(CloseUp& c, eng::Point to, float turn, std::vector<Step> then);
  // Tool k of the close-up rubs `spot`; once it is clean, the burst on it and `then`.
  void Rub_With(CloseUp& c, int k, eng::Sprite* spot, const Rubbing& rub, std::vector<Step> then);
  // A rubbing tool's last spot is done: it flies out 0.5 s later.
  std::vector<Step> Rubbed_Out(CloseUp& c);
  // Tool k of the close-up may be taken from now on (stage `stage`); the hand points at it.
  void Offer_Tool(CloseUp& c, int stage, int k);
};
