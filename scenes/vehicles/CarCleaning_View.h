// Level 8, the car wash. Four tools come one after the other from a panel that drops from the
// top edge: the foam tool covers the big dirt with foam, the spray rinses foam and dirt away, the
// wipe tool clears six small spots one touch each, and the tyre tool renews the front tyre. Then
// seven colour buttons drop in along the top and repaint the car's body and mirror, as often as
// the player likes.
//
// The scene has no end of its own: it never opens its panel nor asks for a rating. The player
// leaves by the panel's home button (the panel fans out to the right) or the back key.
#pragma once

#include <vector>

#include "scenes/home/PlayScene.h"
#include "scenes/home/ToolPanel.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_CarCleaning_View;

class CarCleaning_View : public PlayScene, public Scene_Factories<CarCleaning_View> {
 public:
  // Stages: the panel tool that may be taken next. There is no stage 5; the colours accept no
  // tool.
  enum Stages : int { Take_Foam = 1, Take_Spray = 2, Take_Wipe = 3, Take_Tyre = 4, Colours = 6 };
  // Drag modes: the tool in the finger carries its stage's number.
  enum Drag_Modes : int {
    Empty_Hand = 0,
    Foaming = 1,
    Spraying = 2,
    Wiping = 3,
    Fitting_Tyre = 4,
    Busy = 100,  // a step completes or plays
  };
  static constexpr int Colour_Count = 7;

  CarCleaning_View();

  void Create_World(float);
  void Create_Tool_Panel(float);
  // Repaints the body and the mirror in the colour of the sender's tag (1 to 7).
  void Btn_Car_Color_Clicked(eng::Node* sender);
  // Every 0.6 s once the colours begin: drops the next colour button into its place.
  void CarButton_Position(float);

  int Spot_Count = 0;
  int Wipe_Counter = 0;
  int Next_Colour_Button = 0;

  // The car, on its own near-transparent layer.
  eng::ColourPane* Car_Layer = nullptr;
  eng::Sprite* Body = nullptr;
  eng::Sprite* Glass = nullptr;
  eng::Sprite* Mirror = nullptr;
  eng::Sprite* Front_Tyre = nullptr;
  eng::Sprite* Back_Tyre = nullptr;
  eng::Sprite* Big_Dirt = nullptr;
  std::vector<eng::Sprite*> Wipe_Spots;  // tag 1 ready, 100 from its wipe on
  eng::Sprite* Foam = nullptr;
  eng::Sprite* Rinse_Water = nullptr;

  ToolPanel Tools;
  // Colour button n at index n - 1, each alone in the menu that moves.
  std::vector<eng::TapItem*> Colour_Buttons;
  std::vector<eng::TapMenu*> Colour_Menus;

  // Where colour button n (from 1) comes to rest.
  eng::Point Colour_Place(int n) const;

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  void Take_Tool(int k, eng::Point p);
  void Foam_Moved(eng::Point p);
  void Spray_Moved(eng::Point p);
  void Wipe_Moved(eng::Point p);
  void Tyre_Moved(eng::Point p);
  void Spot_Wiped(int i);

  // A step of the panel tools is done: nothing in the finger, the tool leaves and the panel
  // comes back with the hint on the next tool.
  void Step_Done(int next_stage);
  void Hint_Tool_Later(int k);
  void Tool_Leaves();
  void Colours_Begin();
};
