// Level 5, the garden. The player first bins ten pieces of litter; then six garden things are
// mended in a fixed order, each a sub-level of its own: a tap on its hot-spot on the overview
// (only the next one answers) pops its close-up in, with a tool panel at its right edge, and
// the close-up shrinks away again once its last step is done; the hand then points at the next
// hot-spot. The end of the sixth is the level end.
//
// This class is the frame: the overview, the litter, the hot-spot gate, opening and closing a
// sub-level, its tool panel, the dispatch of touches to the current sub-level and the forms
// the sub-levels share. Each sub-level lives in a file of its own (GardenHorseHouse, ...).
//
// Two hint hands: the scene hint hand (Hint_Hand) points at litter, the bin, the next hot-spot
// and the targets inside a close-up; the panel hint hand points at the next tool. Some targets
// are the scene hint hand itself: a tool counts where its box meets the hand's.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenes/home/LitterPhase.h"
#include "scenes/home/PlayScene.h"
#include "scenes/home/ToolWork.h"
#include "scenes/outdoor/GardenHorseFigure.h"
#include "scenes/outdoor/GardenHorseHouse.h"
#include "scenes/outdoor/GardenRod.h"
#include "scenes/outdoor/GardenSeesaw.h"
#include "scenes/outdoor/GardenSlide.h"
#include "scenes/outdoor/GardenSubLevel.h"
#include "scenes/outdoor/GardenSwing.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_Garden_View;

class Garden_View : public PlayScene, public Scene_Factories<Garden_View> {
 public:
  Garden_View();

  static constexpr int Sub_Level_Count = 6;
  static constexpr int None = 100;  // no stage, no drag mode, no next sub-level
  // Every sub-level opens at its own stage 1: it is set once the next hot-spot is offered.
  static constexpr int First_Stage = 1;

  // Builders (the float is ignored).
  void Create_GarBauge(float);
  void Create_Level_1(float);
  void Create_Level_2(float);
  void Create_Level_3(float);
  void Create_Level_4(float);
  void Create_Level_5(float);
  void Create_Level_6(float);
  // The current sub-level's panel picture and tools, in its close-up.
  void Create_Tool_Panel(float);

  // --- forms the sub-levels share; points are window units ---
  // Tool pick-up: a ready tool (tag 1) under p is taken (tag 2) into the finger at p, the panel
  // hint hand goes, the scene hint hand bobs over `hint_at` and the drag mode becomes `mode`.
  // A tool with `frames` plays them over and over from then on.
  bool Take_Tool(eng::Sprite* tool, eng::Point p, eng::Point hint_at, int mode,
                 const std::vector<std::string>& frames = {});
  // Tool drag: the tool follows the finger; true while it is in use (tag 2) and its box meets
  // the target's box.
  bool Drag_Onto(eng::Sprite* tool, eng::Point p, const eng::Node* target);
  // A tool working by itself: a 0.5 s move to a design point.
  void Glide_To(eng::Sprite* tool, Design_Point at);
  // A tool has done its drop: tag 3, nothing in the finger, the scene hint hand away.
  void Release(eng::Sprite* tool);
  // The exit move: a 1 s back-in-out move 1500 to the right of where the tool stands.
  void Leave(eng::Sprite* tool);
  // A missing piece onto its ghost slot. The take shows the slot at opacity 100 and points the
  // scene hint hand at it; the place, once the piece's box meets the slot's and the slot is
  // free (tag 1), fills the slot (tag 2, opacity 255), hides the piece, drops the drag mode and
  // gives the burst on the slot. The caller moves the stage on.
  bool Take_Part(eng::Sprite* piece, eng::Sprite* slot, eng::Point p, int mode);
  bool Place_Part(eng::Sprite* piece, eng::Sprite* slot, eng::Point p);

  // The garden's rubbing: every lowering hides the scene hint hand; a target rubbed out keeps
  // tag 2.
  static constexpr Rubbing Rubbing_With(const char* work_sound) {
    return {.work_sound = work_sound, .hide_hint = true, .clean_tag = 2};
  }
  // One move of a rubbing tool over its two targets (in order). A target rubbed out counts in
  // `count` and runs `out` (may be empty); with `point_at_left` the hand then bobs over the
  // target still left. At two the work sound stops and `done` runs.
  void Rub_Pair(eng::Sprite* tool, eng::Point p, const Rubbing& rub,
                const std::array<eng::Sprite*, 2>& targets, int& count, bool point_at_left,
                const std::function<void(int)>& out, const std::function<void()>& done);

  // The panel hint hand's standard motion over a tool, unless the tool is already taken.
  void Panel_Hint_At(const eng::Sprite* tool);
  // The scene hint hand's standard motion over a window point, and the burst there.
  void Hint_Over(eng::Point at);
  void Burst_Over(eng::Point at);
  void Loop_Frames(eng::Sprite* sprite, const std::vector<std::string>& frames);
  void Loop_Frames(eng::Sprite* sprite, std::shared_ptr<eng::Flipbook> frames);

  // The usual end of a tool's work, as one chain: release (drag mode 100), the tool leaves, the
  // burst on `burst_on`, the panel hint hand over `next_tool`, the stage becomes `next_stage`.
  struct Chain_Times {
    float leave = 0.5f;  // each one after the step before
    float burst = 1.2f;
    float hint = 1.2f;
    float stage = 0.5f;
  };
  std::vector<Step> Tool_Done(eng::Sprite* tool, const eng::Node* burst_on,
                              const eng::Sprite* next_tool, int next_stage, Chain_Times t);
  std::vector<Step> Tool_Done(eng::Sprite* tool, const eng::Node* burst_on,
                              const eng::Sprite* next_tool, int next_stage) {
    return Tool_Done(tool, burst_on, next_tool, next_stage, Chain_Times{});
  }

  // The end of a sub-level: the hand on the next hot-spot, which alone answers from now on
  // (First_Stage); sub-levels 1 to 4 also set their done mark. Then its close-up shrinks away.
  void Sub_Level_End();
  void Point_To_Next_Hot_Spot(bool mark_done);
  void Close_Sub_Level();
  // After the sixth: the work sound stops, its close-up shrinks away and the level ends.
  void Garden_End();

  // A close-up shrinks away as it popped in: 0.5 s to 1.05, then 0.3 s to 0.
  static void Pop_Close(PopCloseUp& close_up);

  GardenSubLevel* Sub_Level(int n);
  eng::Sprite* Hot_Spot(int n) const { return Hot_Spots[n - 1]; }

  // --- state ---
  int Next_Sub_Level = None;  // the only hot-spot that answers
  int Current_Sub_Level = 0;  // opened last; kept after it closes
  bool Done_Marks[Sub_Level_Count] = {};
  int Tool_Count = 0;

  // The overview.
  eng::Sprite* Lake = nullptr;
  eng::Sprite* Lake_Water = nullptr;
  std::array<eng::Sprite*, Sub_Level_Count> Hot_Spots{};
  eng::Sprite* House_Smoke = nullptr;
  eng::Sprite* Fire = nullptr;
  LitterPhase Litter;

  // Frame lists that several places share.
  static std::vector<std::string> Fire_Frames();
  static std::vector<std::string> Smoke_Frames();
  static std::vector<std::string> Lake_Water_Frames();
  static std::vector<std::string> Shower_Frames();
  static std::vector<std::string> Steamer_Frames();
  static std::vector<std::string> Hammer_Frames();
  static std::vector<std::string> Spray_Frames();

  eng::Sprite* Second_Hint_Hand = nullptr;  // off screen; hidden when the litter is binned
  eng::Sprite* Panel_Hint_Hand = nullptr;   // each tool panel makes its own
  eng::Sprite* Panel_Picture = nullptr;

  GardenHorseHouse Horse_House{*this};
  GardenHorseFigure Horse_Figure{*this};
  GardenSlide Slide{*this};
  GardenSwing Swing{*this};
  GardenRod Rod{*this};
  GardenSeesaw Seesaw{*this};

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  void Create_Overview();
  void Litter_Binned();
  bool Open_Hot_Spot(eng::Point p);
  void Open_Sub_Level(int n);
};
