// A small task shown close up in a window that pops open over the scene: a close-up layer built
// when its task begins, growing out of the middle of the window past its size and settling, over
// a dark backdrop that hides the scene behind it; when the task ends it grows a little once more
// and shrinks to nothing. A closed pop-in is kept where it is at scale 0 and never built again.
//
// Its children, in this order: the backdrop, the panel picture, the task's items and last its
// own hint hand. Their boxes do not depend on the layer's scale (CloseUpLayer), so they answer at
// their design places while the window grows; what keeps them quiet once it has closed is the
// scene's stage and their state tags. The layer itself takes no touches.
#pragma once

#include <string>

#include "scenes/home/CloseUpLayer.h"

struct HintMotion;

class PopCloseUp : public CloseUpLayer {
 public:
  // Builds the layer at raw (0, 0) on the scene layer at z, at scale 0, and starts it growing
  // at once: 0.5 s to 1.05 x `settle`, then 0.3 s to `settle`. Then adds the backdrop
  // ("Tidora_Black_BG.jpg", covering the window) and the panel picture at design (512, 430),
  // both with state tag 1. Refused (false, nothing built) once built, or when the layer cannot
  // be made.
  bool Build(PlayScene& scene, int z, const std::string& panel, float settle = 1.0f);
  // A pop-in whose children are all the scene's own (no backdrop, no panel picture): the layer
  // alone, at raw (0, 0) on the scene layer at z, at scale 0, closed until Open. Refused like
  // Build.
  bool Build_Closed(PlayScene& scene, int z);
  // Grows a closed pop-in in: 0.5 s to 1.05 x `settle`, then 0.3 s to `settle`. Refused (false)
  // unless it is built and has been neither opened nor told to close.
  bool Open(float settle = 1.0f);

  // An item: a sprite scaled by the window factors at a design point, state tag 1.
  eng::Sprite* Add(const std::string& picture, Design_Point at, int z = 0);
  // The pop-in's own hint hand ("Hand_Hint.png", not turned, shown), added after the items.
  eng::Sprite* Add_Hint(Design_Point at, int z = 0);

  // The hand's motion around a point of the pop-in (window units), and hiding it.
  void Hint_At(eng::Point target, const HintMotion& m);
  void Hint_Hide();

  // `delay` s from now: `grow` s to 1.05, then 0.3 s to 0, where the layer then stays. An
  // opening still under way is dropped, so the window always ends closed. Only the first call
  // counts.
  void Close(float delay, float grow);

  bool Built() const { return layer_ != nullptr; }
  // Opened and not yet told to close.
  bool Is_Open() const { return opened_ && !closing_; }

  eng::Sprite* Backdrop() const { return backdrop_; }
  eng::Sprite* Panel_Picture() const { return panel_; }
  eng::Sprite* Hint() const { return hint_; }

  static constexpr float Overshoot = 1.05f;

 private:
  eng::Sprite* backdrop_ = nullptr;
  eng::Sprite* panel_ = nullptr;
  eng::Sprite* hint_ = nullptr;
  bool opened_ = false;
  bool closing_ = false;
};
