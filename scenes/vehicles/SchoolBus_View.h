// Level 3, the first of its three scenes: the school bus washed from the outside. Three tools
// are taken in turn from a panel that stands on the right from the start: the scrubber foams the
// bus while its dirt fades, the shower rinses the foam off, and the window tool clears the front
// window at its first touch. Two seconds later the level goes on inside the bus.
//
// Progress counts move events, not distance: each move in which a tool meets the foam changes it
// by 2, so the foam takes 127 moves to rise and 126 to rinse away.
#pragma once

#include "scenes/home/PlayScene.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_SchoolBus_View;

class SchoolBus_View : public PlayScene, public Scene_Factories<SchoolBus_View> {
 public:
  // Stages: the panel tool that may be taken next.
  enum Stages : int { Take_Scrubber = 1, Take_Shower = 2, Take_Window_Tool = 3 };
  // Drag modes: the stage's number while its tool works, then Tool_Done until the next stage.
  // The mode stays when the finger lifts, so the next stroke anywhere goes on with the tool.
  enum Drag_Modes : int {
    Nothing_Taken = 0,
    Scrubbing = 1,
    Rinsing = 2,
    Wiping_Window = 3,
    Tool_Done = 100
  };

  SchoolBus_View();

  void Create_Bus(float);
  void Create_Tool_Panel(float);

  // The bus layer: the bus, its dirt, the foam over it and the front window with its pane.
  eng::ColourPane* Bus_Layer = nullptr;
  eng::Sprite* Bus = nullptr;
  eng::Sprite* Dirt = nullptr;
  eng::Sprite* Foam = nullptr;
  eng::Sprite* Front_Window = nullptr;
  eng::Sprite* Window_Pane = nullptr;
  // The tool panel; the tools are taken from it where they stand.
  eng::ColourPane* Tool_Panel = nullptr;
  eng::Sprite* Scrubber = nullptr;
  // Hidden; it follows the scrubber, and its box (five times the finger's) is the scrubber's.
  eng::Sprite* Scrubber_Probe = nullptr;
  eng::Sprite* Window_Tool = nullptr;
  eng::Sprite* Shower = nullptr;

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  eng::Sprite* Stage_Tool() const;
  void Take(eng::Sprite* tool, eng::Point p);
  void Scrub(eng::Point p);
  void Rinse(eng::Point p);
  void Wipe_Window(eng::Point p);
  // A tool's work is done: the burst on `where`, nothing in the finger, and `then` after `delay`.
  void Tool_Finished(const eng::Node* where, float delay, std::function<void()> then);
  // The timed chains after the scrubber and the shower: the next tool's stage and hint, and the
  // tool leaves to the right.
  void Scrubbed();
  void Rinsed();
};
