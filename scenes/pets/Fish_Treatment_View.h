// The treatment of one fish in level 2 (the one `Fish_No_In_Treatment` names). The fish shows
// its ailments; on the right a panel holds its tools, taken one after another in a fixed order.
// Each tool is dragged over its targets; once its step is done the tool leaves and the next one
// is offered. The last tool is always the syringe: when the injection has played, the fish
// counts as treated and the fish menu comes back.
//
// The six fish fall into three families that share this one class and differ only in data:
// - injured (fish 1, 4): scissors cut 3 net pieces, the ointment tube dresses 3 wounds, the
//   bandage tool puts 3 patches on, then the syringe;
// - frozen (fish 2): the dryer melts 3 ice blocks, the laser rubs 5 stones away, the syringe;
// - dirty (fish 3, 5, 6): the spray washes 3 dust spots, the scrubber rubs 5 mud spots away,
//   the syringe.
//
// Tool k is the only one that may be taken at stage k; while it is in the finger the drag mode
// is k. Every step completes once: its completion sends the tool away, points the tool hint at
// the next tool and raises the stage.
#pragma once

#include <string>
#include <vector>

#include "scenes/home/PlayScene.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_Fish_Treatment_View;

namespace treatment {

inline constexpr int Max_Tools = 4;

// What a tool does with its targets.
enum class Work {
  Cut,       // scissors: every net piece it meets falls away
  Ointment,  // the tube is squeezed on each streak it covers; it is out of the finger meanwhile
  Bandage,   // a patch goes on each wound it meets; the tool wobbles and is given back
  Touch,     // dryer or spray: one contact works a target in place, the tool is given back later
  Rub,       // laser or scrubber: targets are rubbed away by opacity
  Inject,    // the syringe: one contact with the fish starts the injection
};

// One tool's step.
struct Tool_Step {
  Work work = Work::Inject;
  const char* pick_picture = nullptr;  // the tool's picture once taken; none keeps its own
  int count = 0;                       // targets that finish the step (none for the syringe)
  float leave_after = 0.0f;            // from the completion until the tool leaves
  bool burst_at_once = false;          // else the burst comes as the tool leaves
  bool stops_work_sound = false;
};

// What the fish of one family share.
struct Family {
  bool injured = false;
  const char* tool_pattern = nullptr;  // "%d" = the tool's number
  float tool_scale = 1.0f;
  int tool_count = 0;
  Design_Point tools_at[Max_Tools] = {};
  Tool_Step steps[Max_Tools] = {};    // tool k's step is steps[k - 1]
  Design_Point injection_point = {};  // where the syringe goes once it meets the fish
  // Touch and rubbing targets (the frozen and dirty families).
  const char* touch_pattern = nullptr;
  const char* rub_pattern = nullptr;
  eng::Point beside = {};  // where the touch tool stands from its target, window units
  std::vector<std::string> touch_frames = {};
  bool sprays = false;                // five spray sounds at a contact, else the dryer's
  const char* rub_picture = nullptr;  // put on the rubbing tool at every move
  const char* rub_sound = nullptr;    // the rubbing tool's work sound
};

inline constexpr int Injured_Targets = 3;
inline constexpr int Touch_Targets = 3;
inline constexpr int Rub_Targets = 5;

// One fish: its family and where its ailments are.
struct Fish {
  const Family* family = nullptr;
  Design_Point syringe_hint = {};  // where the target hint points while the syringe is held
  float stretch_x = 1.0f;          // the fish picture's own stretch
  float stretch_y = 1.0f;
  // Injured: wound k, the ointment streak for wound k, its patch, the net piece, and where the
  // tube is squeezed for streak k. A streak and a patch need not lie on their own wound.
  Design_Point wounds[Injured_Targets] = {};
  Design_Point streaks[Injured_Targets] = {};
  Design_Point patches[Injured_Targets] = {};
  Design_Point nets[Injured_Targets] = {};
  Design_Point squeeze[Injured_Targets] = {};
  // Frozen and dirty.
  Design_Point touch_at[Touch_Targets] = {};
  Design_Point rub_at[Rub_Targets] = {};
};

// Fish 1 to 6; none for any other number.
const Fish* Fish_Data(int fish);

}  // namespace treatment

class Fish_Treatment_View : public PlayScene {
 public:
  static eng::Scene* createScene() { return shell::Scene_Of<Fish_Treatment_View>(); }
  Fish_Treatment_View();

  void Create_Tool_Panel(float);

  // The fish in treatment, 1 to 6 (0 when the global named none: then nothing fish-specific
  // is built and the touches do nothing).
  int Fish_Number = 0;
  eng::Sprite* Fish_Sprite = nullptr;  // the syringe's target and every burst's place
  eng::Sprite* Panel_Picture = nullptr;
  eng::Sprite* Target_Hint = nullptr;  // on tool 1 at first, then on the step's targets
  eng::Sprite* Tool_Hint = nullptr;    // on the next tool after each step
  int Tool_Count = 0;
  std::vector<eng::Sprite*> Tools;  // tool k at [k - 1]
  // The injured family's ailments.
  std::vector<eng::Sprite*> Wounds;
  std::vector<eng::Sprite*> Streaks;
  std::vector<eng::Sprite*> Patches;
  std::vector<eng::Sprite*> Net_Pieces;
  // The frozen and dirty families': ice blocks or dust spots, then stones or mud spots.
  std::vector<eng::Sprite*> Touch_Spots;
  std::vector<eng::Sprite*> Rub_Spots;
  // Per tool number: targets done, and whether its step has completed.
  int Done_Count[treatment::Max_Tools + 1] = {};
  bool Step_Complete[treatment::Max_Tools + 1] = {};

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  const treatment::Tool_Step& Step_Of(int k) const { return fish_->family->steps[k - 1]; }
  void Create_Ailments();
  const eng::Node* First_Target(treatment::Work work) const;
  void Hint_First_Ready(const std::vector<eng::Sprite*>& targets);
  void Leave_Right(eng::Sprite* tool);

  // Each move with tool k in the finger, after the tool is under the finger.
  void Cut(int k, eng::Sprite* tool);
  void Ointment(int k, eng::Sprite* tool);
  void Bandage(int k, eng::Sprite* tool);
  void Touch(int k, eng::Sprite* tool);
  void Rub(int k, eng::Sprite* tool);
  void Inject(int k, eng::Sprite* tool);
  // A tool that is given back to the finger after a target (unless its step is done by then).
  void Give_Back(int k);
  void Complete_Step(int k);

  const treatment::Fish* fish_ = nullptr;
};
