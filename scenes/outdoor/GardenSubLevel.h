// One of the garden's six repair tasks. The garden (Garden_View) opens it in a close-up of its
// own when its hot-spot is tapped, adds its tool panel from Panel() and from then on hands it
// every touch, until the next sub-level opens: touch began goes to Began, which reacts by the
// scene's stage, and touch moved to Moved, which reacts by the drag mode, each through a table of
// rows (Touch_Row) of the sub-level's own named stages and drag modes. A sub-level keeps its
// pictures, its tables and its timed chains; the forms every sub-level shares (taking a tool,
// a tap step, dragging a tool onto its target, the exit move, the end of a sub-level) are the
// garden's.
//
// Everything a sub-level makes stays on the scene: a closed close-up waits at scale 0 with all
// its children, and their state tags keep them from reacting again.
#pragma once

#include <string>
#include <vector>

#include "eng/engine.h"
#include "scenes/home/PlayScene.h"
#include "scenes/home/PopCloseUp.h"

class Garden_View;

class GardenSubLevel {
 public:
  struct Panel_Tool {
    Design_Point at;                // on the panel
    eng::Point anchor{0.5f, 0.5f};  // a held tool stands on its anchor at the finger
  };
  struct Panel_Data {
    const char* tool_pattern = nullptr;  // "%d" from 1
    std::vector<Panel_Tool> tools;
  };

  explicit GardenSubLevel(Garden_View& garden) : garden_(garden) {}
  virtual ~GardenSubLevel() = default;
  GardenSubLevel(const GardenSubLevel&) = delete;
  GardenSubLevel& operator=(const GardenSubLevel&) = delete;

  virtual Panel_Data Panel() const = 0;
  // The sub-level's own pictures, added to Close_Up after the garden's common opening.
  virtual void Build() = 0;
  // Touches, the point in window units (the close-up stands at (0, 0) once it has popped in).
  virtual void Began(eng::Point p) = 0;
  virtual void Moved(eng::Point p) = 0;

  PopCloseUp Close_Up;              // built when the sub-level opens
  std::vector<eng::Sprite*> Tools;  // tool k at index k - 1, made with the panel
  eng::Sprite* Tool(int k) const;

 protected:
  using Step = PlayScene::Step;

  // A child of the close-up at a design point, scaled `scale` times the window factors, with
  // state tag 1; none when it cannot be made.
  eng::Sprite* Add(const std::string& picture, Design_Point at, float scale = 1.0f);

  Garden_View& garden_;
};
