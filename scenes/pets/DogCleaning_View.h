// Level 6, the dog and its kennel, both on fire at first. Sixteen steps in a fixed order: hose
// out twelve fires, soap the dog with thirty bubbles, rinse them off, dry dog and kennel with the
// towel, prepare a home remedy in a pop-in close-up (four timed taps), tap the dog and treat its
// wound in a second close-up (three tools rubbed on), tap the kennel and repair it in a third
// (pry off three old planks, hammer six nails), then paint three planks; the last one ends the
// level.
//
// The tools wait below the window and come in one at a time. The dog and the kennel are drawn
// shrunk and shifted on layers of their own, but every hit test takes their children's boxes as
// they stand in those layers, unconverted (the body answers at (268, 347), not where it is drawn).
//
// Each step ends once: a step's end is flagged, so a tool taken again after its work is done
// (while its leaving and the next step's arming are still to come) cannot replay the end, and a
// take stops the tool's running moves first, so a pending entrance never pulls it out of the
// finger.
#pragma once

#include <functional>
#include <vector>

#include "scenes/home/PlayScene.h"
#include "scenes/home/PopCloseUp.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_DogCleaning_View;

class DogCleaning_View : public PlayScene, public Scene_Factories<DogCleaning_View> {
 public:
  // Stages: which tap or pick-up comes next.
  enum Stages : int {
    Hose_Fires = 1,
    Soap_Dog = 2,
    Rinse_Dog = 3,
    Dry_Off = 4,
    Tap_Aloe = 5,
    Tap_Honey = 6,
    Tap_Spoon = 7,
    Tap_Cotton = 8,
    Tap_Dog = 9,
    Clean_Wound = 10,
    Cream_Wound = 11,
    Heal_Wound = 12,
    Tap_Kennel = 13,
    Pry_Planks = 14,
    Hammer_Nails = 15,
    Paint_Planks = 16,
  };
  // Drag modes: what the finger holds (the step it works).
  enum Drag_Modes : int {
    Hold_Nothing_Yet = 0,
    Hold_Water_Tool = 1,
    Hold_Soap_Tool = 2,
    Hold_Rinse_Tool = 3,
    Hold_Towel = 4,
    Hold_Wound_Tool_1 = 10,
    Hold_Wound_Tool_2 = 11,
    Hold_Wound_Tool_3 = 12,
    Hold_Pry_Tool = 14,
    Hold_Hammer = 15,
    Hold_Brush = 16,
    Hold_Nothing = 100,
  };
  static constexpr int Fire_Count = 12;
  static constexpr int Plank_Count = 5;
  static constexpr int Nail_Count = 6;

  DogCleaning_View();

  void Create_DOG(float);
  void Create_House(float);
  void Create_Tool_Panel(float);
  void Create_DogMedicine(float);
  void Create_DogInjury(float);
  void Create_HomeCreate(float);

  // Counters and flags.
  int Bubble_Count = 0;
  int Fires_Out = 0;
  int Bubbles_Done = 0;  // soaped (counts up to the bubble count), then still to rinse (down to 0)
  bool Dog_Dried = false;
  bool Kennel_Dried = false;
  int Painted_Count = 0;
  bool Remedy_Open = false;  // set when the remedy close-up opens, never cleared
  int Pried_Count = 0;
  int Last_Pried_Plank = 0;  // 1 to 3
  int Last_Hit_Nail = 0;     // 1 to 6
  int Nailed_Count = 0;
  // Steps 1 to 4 (the tools' steps) have ended; index by step.
  bool Step_Ended[Dry_Off + 1] = {};

  // The dog.
  eng::ColourPane* Dog_Layer = nullptr;
  eng::Sprite* Body = nullptr;
  eng::Sprite* Dust = nullptr;
  eng::Sprite* Body_Water = nullptr;
  std::vector<eng::Sprite*> Bubbles;
  // The kennel: planks 1 to 5 at index 0 to 4, paint overlays for planks 2 to 4 at index 0 to 2.
  eng::ColourPane* Kennel_Layer = nullptr;
  std::vector<eng::Sprite*> Planks;
  std::vector<eng::Sprite*> Paint_Overlays;
  eng::Sprite* Kennel_Water = nullptr;
  // The tools and the fires.
  std::vector<eng::Sprite*> Fires;
  eng::Sprite* Water_Tool = nullptr;
  eng::Sprite* Soap_Tool = nullptr;
  eng::Sprite* Rinse_Tool = nullptr;
  eng::Sprite* Towel = nullptr;
  eng::Sprite* Paint_Can_Back = nullptr;
  eng::Sprite* Paint_Can = nullptr;
  eng::Sprite* Paint_Brush = nullptr;
  eng::Sprite* Pipe_Water = nullptr;

  // The home remedy.
  PopCloseUp Remedy;
  eng::Sprite* Honey_Bottle = nullptr;
  eng::Sprite* Aloe = nullptr;
  eng::Sprite* Lemon = nullptr;
  eng::Sprite* Cup = nullptr;
  eng::Sprite* Spoon = nullptr;
  eng::Sprite* Cut_Aloe = nullptr;
  eng::Sprite* Cup_Fill = nullptr;
  eng::Sprite* Honey_Stick = nullptr;
  eng::Sprite* Honey_Drip = nullptr;
  eng::Sprite* Cup_Rim = nullptr;
  eng::Sprite* Cotton_Stick = nullptr;

  // The wound; its tools 1 to 3 at index 0 to 2.
  PopCloseUp Wound;
  eng::Sprite* Injury = nullptr;
  eng::Sprite* Wound_Dirt = nullptr;
  eng::Sprite* Cream = nullptr;
  eng::Sprite* New_Skin = nullptr;
  std::vector<eng::Sprite*> Wound_Tools;

  // The kennel repair: old planks bottom, middle, top at index 0 to 2; nails 1 to 6.
  PopCloseUp Repair;
  std::vector<eng::Sprite*> Old_Planks;
  std::vector<eng::Sprite*> Nails;
  eng::Sprite* Hammer = nullptr;
  eng::Sprite* Pry_Tool = nullptr;

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  // Opacity a tool works one step a move: fading out ends at or below 5, fading in at or above
  // 250. Worked in int, kept within 0..255.
  static constexpr int Opacity_Step = 2;
  static constexpr int Faded_Out = 5;
  static constexpr int Faded_In = 250;
  static void Shift_Alpha(eng::Node* node, int by);
  // The scene's hand is turned to point from the left of its target.
  static constexpr HintMotion Side_Hint{
      .start = {-300, 0}, .first = {-200, 0}, .second = {-300, 0}};
  static constexpr HintMotion Short_Side_Hint{
      .start = {-100, 0}, .first = {-50, 0}, .second = {-100, 0}};

  // The dog's or the kennel's layer, drawn at 0.8; a layer that could not be made leaves its
  // children on the scene layer, unshrunk, where they play the same.
  eng::Node* Layer_Or_Scene(eng::ColourPane* layer);
  // A close-up opens over the scene: the hand goes, and so do the hints still to come, which
  // would otherwise show it over the close-up.
  void Hint_Away();
  // A tap or pick-up is taken: the tap sound, and the thing stops its running moves so that an
  // entrance or a flourish still under way cannot pull it away from the finger.
  void Take(eng::Sprite* thing);
  // A ready tool (state tag 1) under the point is taken into the finger: tag 2, drag mode `hold`,
  // and it stands at `at`. False when it is not ready or not under the point.
  bool Pick_Up(eng::Sprite* tool, eng::Point p, int hold, eng::Point at);
  // The end of a working step: the burst at the window's centre and nothing in the finger.
  void Step_Burst();
  // The end of tool step 1 to 4, run once: the work sound stops, the burst, the tool (and with a
  // hose tool its water) leaves after 1 s, and `arm_after` s later `arm` readies the next step.
  // False when the step had ended already.
  bool End_Tool_Step(int step, eng::Sprite* tool, float arm_after, std::function<void()> arm);
  // `delay` s from now the sprite leaves to the right, at the height it has now.
  void Leave(eng::Sprite* sprite, float delay);

  // Steps 1 to 4 and their ends. Their tools carry no state tag: each is taken again whenever it
  // is touched while its step lasts, but not once the step has ended (nor while the remedy
  // close-up is up). A take points the hand at the dog 0.5 s later.
  bool Take_Step_Tool(eng::Sprite* tool, int step, int hold, eng::Point p);
  void Pick_Hose(eng::Sprite* tool, int step, int hold, eng::Point p);
  void Place_Hose(eng::Sprite* tool, eng::Point p);
  void Pick_Soap(eng::Point p);
  void Pick_Towel(eng::Point p);
  void Hose_Fires_Move(eng::Point p);
  void Soap_Move(eng::Point p);
  void Rinse_Move(eng::Point p);
  void Towel_Move(eng::Point p);
  void Fires_Out_End();
  void Soaped_End();
  void Rinsed_End();
  void Dried_End();
  // Step 9 and step 13: the taps that open the wound and the kennel close-ups.
  void Tap_Body(eng::Point p);
  void Tap_House(eng::Point p);
  // Step 16.
  void Paint_Arrival();
  void Pick_Brush(eng::Point p);
  void Paint_Move(eng::Point p);

  // The home remedy, steps 5 to 8: one tap each, then a fixed animation and a timed arming.
  void Tap_Remedy_Item(eng::Sprite* item, void (DogCleaning_View::*run)(), eng::Point p);
  void Cut_Aloe_Vera();
  void Pour_Honey();
  void Stir();
  void Dip_Cotton();
  // The wound, steps 10 to 12.
  void Pick_Wound_Tool(int k, eng::Point p);
  void Wound_Move(int k, eng::Point p);
  void Wound_Step_End(int k);

  // The kennel repair, steps 14 and 15.
  void Pick_Pry(eng::Point p);
  void Pry_Move(eng::Point p);
  void Pry_Plank(int k);
  void Planks_Pried();
  void Pick_Hammer(eng::Point p);
  void Hammer_Move(eng::Point p);
  void Nails_Driven();
};
