// What every close-up shares, whether it slides in or pops open: a full-window, nearly
// transparent layer on the scene layer holding one area's sprites at design points, which are
// screen points while the layer stands at raw (0, 0) at scale 1.
//
// A child's box is in the close-up's own space, and the scenes test it against the touch point
// as it is, wherever the layer stands and whatever its scale: what keeps a close-up's children
// quiet when it is away is the scene's stage and flags, not their position. A close-up is never
// removed.
#pragma once

#include <string>

#include "eng/engine.h"
#include "shell/Shell_Common.h"

class PlayScene;

class CloseUpLayer {
 public:
  // A child's box (close-up space) holds the point, taken as it is.
  static bool Hit(const eng::Node* child, eng::Point p);
  // A point of the scene layer's space in the close-up's own space.
  eng::Point To_Local(eng::Point layer_point) const;
  // Still sliding, growing or shrinking.
  bool Is_Moving() const;

  eng::ColourPane* Pane() const { return layer_; }

 protected:
  // The layer, on the scene layer at z with its lower-left corner at a raw window point; false
  // when it cannot be made.
  bool Make_Layer(PlayScene& scene, eng::Point raw_at, int z);
  // A child sprite scaled by the window factors at a design point of the close-up.
  eng::Sprite* Add_Child(const std::string& picture, Design_Point at, int z, int tag);

  PlayScene* scene_ = nullptr;
  eng::ColourPane* layer_ = nullptr;
};
