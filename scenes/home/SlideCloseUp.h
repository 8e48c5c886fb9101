// A close-up of one area of a room that waits off screen with the area's sprites on it, slides
// in over the room when the area's task begins and slides (or jumps) away when it ends. The room
// behind it stays where it is. While it is parked or moving its children still answer at their
// design points (CloseUpLayer); the open flag tells the scene whose task a touch serves.
#pragma once

#include <string>

#include "scenes/home/CloseUpLayer.h"

class SlideCloseUp : public CloseUpLayer {
 public:
  // Builds the layer on the scene layer at z, parked at a raw window point (its lower-left
  // corner). Layers of equal z are drawn in the order they were built.
  void Build(PlayScene& scene, eng::Point parked_at, int z);

  // A child sprite scaled by the window factors at a design point of the close-up.
  eng::Sprite* Add(const std::string& picture, Design_Point at, int z = 0, int tag = -1);

  // Sets the open flag and, `delay` s from now, slides the layer to raw (0, 0) in `duration` s
  // (a plain move). Refused (false, nothing moves) while the flag is already set, so a second
  // tap on the area never restarts its slide.
  bool Open(float delay, float duration);
  // `delay` s from now, moves the layer to a raw point in `duration` s (0: a jump). A slide
  // still pending or running is dropped, so the layer always ends where it was last sent.
  // The open flag is left as it is: the scene clears it when the area's task is over, which
  // may be before, at or after the layer leaves.
  void Close(eng::Point to, float delay, float duration);
  void Clear_Open() { open_ = false; }
  bool Is_Open() const { return open_; }

  eng::Point Parked_At() const { return parked_at_; }

 private:
  void Slide(eng::Point to, float delay, float duration);

  eng::Point parked_at_;
  bool open_ = false;
};
