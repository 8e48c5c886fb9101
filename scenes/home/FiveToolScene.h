// A five-tool room: bin the litter, then take five tools from the panel in turn. Tools 1 and 2
// rub their spots away; tools 3 to 5 work a spot with one touch. The rooms differ only in their
// data (pictures, points, timings of the hand-over from the litter to the panel, hint motions,
// what a finished tool does), given to the constructor.
#pragma once

#include <vector>

#include "scenes/home/LitterPhase.h"
#include "scenes/home/PlayScene.h"
#include "scenes/home/ToolPanel.h"
#include "scenes/home/ToolWork.h"

class FiveToolScene : public PlayScene {
 public:
  static constexpr int Tool_Count = 5;

  struct Data {
    LitterPhase::Data litter;
    float litter_hint_after = 2.0f;  // first hint on litter item 1, from creation
    // After the last drop (seconds from it): the litter flag clears, the bin starts to leave,
    // the panel starts to come, the hint goes to panel item 1.
    float flag_clear_after = 0.0f;
    float bin_leave_after = 1.0f;
    float panel_after = 4.0f;
    float panel_hint_after = 4.5f;
    // When tool 1 may first be taken, from the last drop; negative: from set-up (then a touch
    // where it will stand takes it while the panel is still away).
    float first_tool_after = -1.0f;

    const char* dust_pictures[Tool_Count] = {};  // "%d" from 1
    std::vector<Design_Point> dust[Tool_Count];  // the count is the size
    bool raise_first_spot = false;               // tool 1's spot 1 to z 10
    ToolPanel::Data panel;
    Rubbing rubbing;
    OneTouch one_touch[3];  // tools 3, 4 and 5

    // Hint motions at the take of tool k (on its spot 1) and at each spot done (on the next
    // ready spot of the tool).
    HintMotion take_hint[Tool_Count] = {Standard_Motion, Standard_Motion, Standard_Motion,
                                        Standard_Motion, Standard_Motion};
    HintMotion next_hint[Tool_Count] = {Standard_Motion, Standard_Motion, Standard_Motion,
                                        Standard_Motion, Standard_Motion};
    // A finished tool: the next panel item gets a hint; the work sound stops before the tool
    // leaves; the level end comes this long after the last tool is finished.
    bool hint_next_tool = true;
    bool stop_sound_on_finish = false;
    float level_end_after = 0.0f;

    // The pace of the rooms after the bedroom (the living room, the gym), on tools already set:
    // the litter stays live 1 s after the last drop and the bin then leaves; the panel comes from
    // 4 s to 5 s and its hint starts at 5 s; tools 4 and 5 play the work sound through their
    // step; slower hints (the next spot of tool 1 from 100 above it, of the others from 50
    // above, tools 4 and 5 taken with motions of their own), none on the next tool; a finished
    // tool stops the work sound, and the level ends 1 s after the last one.
    void Later_Room_Pace();
  };

  void Create_World(float);
  void Create_Tool_Panel(float);

  LitterPhase Litter;
  ToolPanel Tools;
  int Dust_Count[Tool_Count] = {};
  int Done_Counter[Tool_Count] = {};
  std::vector<eng::Sprite*> Dust[Tool_Count];

 protected:
  FiveToolScene(Look look, const char* class_name, Data data);

  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  void Litter_Done();
  void Take_Tool(int k, eng::Point p);
  void Spot_Rubbed(int k, int i);
  void One_Touch_Done(int k, int i);
  void Next_Spot_Hint(int k);
  void Tool_Finished(int k);

  Data data_;
};
