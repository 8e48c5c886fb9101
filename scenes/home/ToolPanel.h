// The tool panel: a nearly transparent full-window layer holding the panel picture and the
// tools, parked off screen and slid in when a tool may be taken. A tool is tested on its box in
// the panel's own space, so it answers where it stands when the panel is in, also while the
// panel is parked or moving; the scene's stage decides which tool may be taken.
#pragma once

#include <vector>

#include "eng/engine.h"
#include "shell/Shell_Common.h"

class PlayScene;

class ToolPanel {
 public:
  struct Data {
    const char* item_pattern = nullptr;  // "%d" from 1; identity tag = tool number
    std::vector<Design_Point> items;
    const char* picture = "Tidora_Tool_Panel.png";  // unscaled, identity tag 1
    Design_Point picture_at{92, 388};
    eng::Point parked_at{-400, 0};  // raw
    int z = 100;
    // The items carry state tags instead of their numbers: ready (1) at first, taken (2) once
    // taken, and a taken item answers no more.
    bool take_once = false;
  };

  void Build(PlayScene& scene, Data data);

  // Is tool k (from 1) under the point (scene layer space), and may it be taken?
  bool Hit(int k, eng::Point p) const;
  // Takes tool k into the finger: tap sound, the tool hides, the finger sprite shows its
  // picture at p, and the panel leaves. The scene sets its drag mode and hint.
  void Take(int k, eng::Point p);
  void Slide_In(float delay, float duration = 1.0f);
  void Slide_Out(float delay = 0.0f, float duration = 1.0f);

  eng::Sprite* Item(int k) const { return items_[k - 1]; }
  eng::Sprite* Picture() const { return picture_; }
  eng::ColourPane* Pane() const { return layer_; }

 private:
  PlayScene* scene_ = nullptr;
  Data data_;
  eng::ColourPane* layer_ = nullptr;
  eng::Sprite* picture_ = nullptr;
  std::vector<eng::Sprite*> items_;
};
